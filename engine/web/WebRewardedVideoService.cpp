/*
 * Passes the engine's rewarded-video calls to a JavaScript object on the page. IsReady and Show
 * call the page at once, but what follows from them waits in pending lists and flags until Tick
 * tells the listeners. The page's answer returns through pelmora_ad_ended to Ended, which only
 * stores it. `showing` holds from Show until Tick delivers the end or Reset clears it, so one
 * video runs at a time.
 */
#include "engine/web/WebRewardedVideoService.h"

#include <emscripten.h>

namespace {

EM_JS(int, HookPresent, (), {
  var hook = window.pelmoraRewardedVideos;
  return hook && typeof hook.isReady === 'function' && typeof hook.show === 'function' ? 1 : 0;
});

EM_JS(int, HookIsReady, (const char* placement), {
  try {
    return window.pelmoraRewardedVideos.isReady(UTF8ToString(placement)) ? 1 : 0;
  } catch (e) {
    console.warn('pelmora: rewarded videos of the page: isReady threw ' + e);
    return 0;
  }
});

// Returns 0 when the hook could not be called; its `done` reports the end once.
EM_JS(int, HookShow, (const char* placement), {
  var codes = {failed: 0, skipped: 1, finished: 2};
  var answered = false;
  var done = function(result) {
    // Each show has its own `answered`, so a late second call from one video cannot end the next.
    if (answered) return;
    answered = true;
    Module._pelmora_ad_ended(result in codes ? codes[result] : 0);
  };
  try {
    window.pelmoraRewardedVideos.show(UTF8ToString(placement), done);
    return 1;
  } catch (e) {
    console.warn('pelmora: rewarded videos of the page: show threw ' + e);
    return 0;
  }
});

}  // namespace

bool WebRewardedVideoService::PageHasHook() { return HookPresent() != 0; }

WebRewardedVideoService* WebRewardedVideoService::Current() {
  return dynamic_cast<WebRewardedVideoService*>(RewardedVideoService::Installed());
}

void WebRewardedVideoService::Reset() {
  RewardedVideoService::Reset();
  initialized = showing = startedPending = false;
  placement.clear();
  ended.reset();
  announced.clear();
  readyPending.clear();
  errorsPending.clear();
}

void WebRewardedVideoService::Initialize(const std::string& /*gameId*/, bool /*testMode*/) { initialized = true; }

bool WebRewardedVideoService::IsReady(const std::string& placementId) {
  const bool ready = initialized && !showing && HookPresent() && HookIsReady(placementId.c_str());
  // Polls answering true, true, false, true queue the placement twice: at the first and the
  // fourth.
  if (!ready) announced.erase(placementId);
  else if (announced.insert(placementId).second) readyPending.push_back(placementId);
  return ready;
}

void WebRewardedVideoService::Show(const std::string& placementId) {
  if (showing) {
    errorsPending.push_back("a video is already showing");
    return;
  }
  // Set before the page is called: `done` may run inside show, and Ended drops a result while
  // nothing is showing.
  showing = true;
  placement = placementId;
  announced.clear();
  if (initialized && HookPresent() && HookShow(placementId.c_str())) startedPending = true;
  else Ended(ShowResult::failed);
}

void WebRewardedVideoService::Ended(ShowResult result) {
  if (showing) ended = result;
}

void WebRewardedVideoService::Tick(float /*unscaledSeconds*/) {
  std::vector<std::string> ready;
  // Swapped out first, so a listener calling IsReady or Show fills a new list for the next Tick,
  // not the one being walked.
  ready.swap(readyPending);
  for (const std::string& p : ready) NotifyReady(p);
  std::vector<std::string> errors;
  errors.swap(errorsPending);
  for (const std::string& e : errors) NotifyError(e);
  const std::string shown = placement;
  if (startedPending) {
    startedPending = false;
    NotifyStarted(shown);
  }
  if (!ended) return;
  const ShowResult result = *ended;
  ended.reset();
  // Cleared before the listeners hear of the end, so one of them can call Show again straight
  // away.
  showing = false;
  NotifyFinished(shown, result);
}

extern "C" EMSCRIPTEN_KEEPALIVE void pelmora_ad_ended(int result) {
  if (WebRewardedVideoService* service = WebRewardedVideoService::Current())
    service->Ended(result == 2 ? ShowResult::finished : result == 1 ? ShowResult::skipped : ShowResult::failed);
}

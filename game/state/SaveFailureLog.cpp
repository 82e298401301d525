/*
 * Turns a run of failed saves into a few log lines, with one counter for the whole run and another
 * for the failures no line has told of yet.
 */
#include "game/state/SaveFailureLog.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

void SaveFailureLog::Failed(const std::string& where, const std::string& error, bool hadFile) {
  ++failures;
  ++unreported;
  const float now = Time::unscaledTime;
  if (failures == 1) {
    Debug::Log("Save to " + where + " failed (" + error + "); " +
               (hadFile ? "the previous save there is kept" : "there is no earlier save there"));
  } else if (now - lastLine >= repeatSeconds) {
    Debug::Log("Save to " + where + " still failing (" + error + "): " + std::to_string(unreported) +
               " more failed saves");
  } else {
    // Returning before the resets below lets unreported keep growing until the next line is due.
    return;
  }
  lastLine = now;
  unreported = 0;
}

void SaveFailureLog::Succeeded(const std::string& where) {
  if (failures > 0) Debug::Log("Save to " + where + " works again after " + std::to_string(failures) + " failed saves");
  failures = 0;
  unreported = 0;
}

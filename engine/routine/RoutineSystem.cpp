#include "engine/routine/RoutineSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

PEL_REGISTER_SYSTEM(RoutineSystem, SystemOrder::routines);

namespace {

// Unique across engines, so a handle kept from an earlier engine never finds a new routine.
uint64_t nextId = 1;

// Frame times summed in float miss exact sums by a few ulps; without this slack a 2 s wait
// at 60 frames per second could end one frame late.
constexpr float slack = 1e-5f;

}  // namespace

RoutineSystem* RoutineSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<RoutineSystem>() : nullptr;
}

RoutineSystem::~RoutineSystem() {
  for (auto& e : entries) FreeFrame(*e);
}

uint64_t RoutineSystem::Start(Component& owner, std::string name, Routine routine) {
  return Launch(owner.GetHandle(), std::move(name), routine.Release(), 0);
}

bool RoutineSystem::StartNested(Routine::Frame parentFrame, Routine child) {
  Entry* parent = FindEntry(parentFrame.promise().id);
  if (!parent) return true;  // not a started routine: nothing will resume it, but nothing leaks
  const uint64_t childId = Launch(parent->owner, parent->name, child.Release(), parent->id);
  // Stopped while the child ran: suspend, so the pass that resumed the parent can free it.
  if (parent->ended) return true;
  if (!IsRunning(childId)) return false;
  RoutineWait& wait = parentFrame.promise().wait;
  wait = RoutineWait{};
  wait.kind = RoutineWait::Kind::routine;
  wait.frame = Time::frameCount;
  wait.routine = childId;
  return true;
}

uint64_t RoutineSystem::Launch(Handle owner, std::string name, Routine::Frame frame, uint64_t parent) {
  if (!frame) return 0;
  auto entry = std::make_unique<Entry>();
  entry->id = nextId++;
  entry->parent = parent;
  entry->owner = owner;
  entry->name = std::move(name);
  entry->frame = frame;
  frame.promise().id = entry->id;
  Entry& started = *entries.emplace_back(std::move(entry));
  Resume(started);
  return started.id;
}

void RoutineSystem::Stop(uint64_t id) {
  if (Entry* e = FindEntry(id)) End(*e);
}

void RoutineSystem::Stop(const Component& owner, std::string_view name) {
  const Handle h = owner.GetHandle();
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry& e = *entries[i];
    if (!e.ended && e.owner == h && e.name == name) End(e);
  }
}

void RoutineSystem::StopAll(const Component& owner) {
  const Handle h = owner.GetHandle();
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry& e = *entries[i];
    if (!e.ended && e.owner == h) End(e);
  }
}

bool RoutineSystem::IsRunning(uint64_t id) const { return FindEntry(id) != nullptr; }

int RoutineSystem::CountOf(const Component& owner) const {
  const Handle h = owner.GetHandle();
  return static_cast<int>(
      std::count_if(entries.begin(), entries.end(), [h](const auto& e) { return !e->ended && e->owner == h; }));
}

RoutineSystem::Entry* RoutineSystem::FindEntry(uint64_t id) const {
  if (id == 0) return nullptr;
  for (const auto& e : entries)
    if (e->id == id) return e->ended ? nullptr : e.get();
  return nullptr;
}

void RoutineSystem::AfterUpdate() {
  // By index and re-reading the size: routines start others while this runs.
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry& e = *entries[i];
    if (e.ended || e.running) continue;
    if (!Object::Resolve(e.owner)) {
      End(e);
      continue;
    }
    if (CheckWait(e)) Resume(e);
  }
  if (resumeDepth == 0)
    std::erase_if(entries, [](const auto& e) { return e->ended; });
}

// A wait condition may stop its own routine; `running` keeps the frame (and the condition
// being called) alive until the check returns.
bool RoutineSystem::CheckWait(Entry& e) {
  RoutineWait& wait = e.frame.promise().wait;
  if (wait.frame == Time::frameCount) return false;
  bool ready = true;
  e.running = true;
  switch (wait.kind) {
    case RoutineWait::Kind::nextFrame: break;
    case RoutineWait::Kind::seconds: ready = (wait.seconds -= Time::deltaTime) <= slack; break;
    case RoutineWait::Kind::realtimeSeconds: ready = (wait.seconds -= Time::unscaledDeltaTime) <= slack; break;
    case RoutineWait::Kind::condition: ready = !wait.condition || wait.condition(); break;
    case RoutineWait::Kind::routine: ready = !IsRunning(wait.routine); break;
  }
  e.running = false;
  if (!e.ended) return ready;
  FreeFrame(e);
  return false;
}

void RoutineSystem::Resume(Entry& e) {
  // A suspension that is none of our waits (a bare std::suspend_always) waits one frame.
  e.frame.promise().wait = RoutineWait{};
  e.frame.promise().wait.frame = Time::frameCount;
  e.running = true;
  ++resumeDepth;
  e.frame.resume();
  --resumeDepth;
  e.running = false;
  if (e.ended) {
    FreeFrame(e);  // stopped while it ran
    return;
  }
  if (!e.frame.done()) return;
  End(e);
  ResumeWaitersOf(e.id);
}

// Ends a routine and the routines running inside it. A frame that is running is freed by
// the Resume or CheckWait that is running it, once control comes back there.
void RoutineSystem::End(Entry& e) {
  if (e.ended) return;
  e.ended = true;
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry& child = *entries[i];
    if (!child.ended && child.parent == e.id) End(child);
  }
  if (!e.running) FreeFrame(e);
}

// Routines waiting for one that has just returned go on in the same frame, as a call would.
void RoutineSystem::ResumeWaitersOf(uint64_t id) {
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry& w = *entries[i];
    if (w.ended || w.running) continue;
    const RoutineWait& wait = w.frame.promise().wait;
    if (wait.kind == RoutineWait::Kind::routine && wait.routine == id) Resume(w);
  }
}

void RoutineSystem::FreeFrame(Entry& e) {
  if (!e.frame) return;
  e.frame.destroy();
  e.frame = {};
}

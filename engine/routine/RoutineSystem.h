#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

// Owns the frames of every running routine and resumes them once a frame, after Update and
// before the tweens. Game code uses StartRoutine and friends (Routine.h); this is their back end.
class RoutineSystem : public EngineSystem {
 public:
  static RoutineSystem* Current();  // the current engine's; null when no engine runs
  ~RoutineSystem() override;

  uint64_t Start(Component& owner, std::string name, Routine routine);
  bool StartNested(Routine::Frame parent, Routine child);  // true while the parent must wait
  void Stop(uint64_t id);
  void Stop(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  bool IsRunning(uint64_t id) const;
  int CountOf(const Component& owner) const;  // running routines of `owner`

  void AfterUpdate() override;
  void OnComponentDisabled(Component& component) override { StopAll(component); }
  void OnComponentDestroyed(Component& component) override { StopAll(component); }

 private:
  struct Entry {
    uint64_t id = 0;
    uint64_t parent = 0;  // the routine that runs this one inside it, if any
    Handle owner;
    std::string name;
    Routine::Frame frame;
    bool running = false;  // inside resume() or its wait check: freeing it now would pull the stack away
    bool ended = false;
  };

  uint64_t Launch(Handle owner, std::string name, Routine::Frame frame, uint64_t parent);
  Entry* FindEntry(uint64_t id) const;
  bool CheckWait(Entry& entry);
  void Resume(Entry& entry);
  void End(Entry& entry);
  void ResumeWaitersOf(uint64_t id);
  static void FreeFrame(Entry& entry);

  // Entries stay put (by pointer) while routines run; ended ones are swept after the pass.
  std::vector<std::unique_ptr<Entry>> entries;
  int resumeDepth = 0;
};

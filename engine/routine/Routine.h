#pragma once
#include "engine/routine/Coroutine.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class Component;

// What a suspended routine waits for; the awaiters of Waits.h fill it in.
struct RoutineWait {
  enum class Kind { nextFrame, seconds, realtimeSeconds, condition, routine };
  Kind kind = Kind::nextFrame;
  int frame = 0;          // the frame the wait began on; it is first checked on a later one
  float seconds = 0.0f;   // still to wait
  std::function<bool()> condition;
  uint64_t routine = 0;   // the routine waited for
};

// A timed routine: a C++20 coroutine that a component runs through StartRoutine.
//   Routine Loading::LoadingRoutine() {
//     co_await WaitForSeconds(2.0f);
//     ...
//   }
// Write routines as member functions or free functions taking parameters by value: the frame
// outlives the call that made it, so references and lambda captures would dangle.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    uint64_t id = 0;  // the routine's id once started

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }  // runs when started
    std::suspend_always final_suspend() noexcept { return {}; }    // the engine frees the frame
    void return_void() {}
    void unhandled_exception();
  };
  using Frame = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();  // frees a routine that was never started

  Frame Release();  // hands the frame over to the engine

 private:
  explicit Routine(Frame f) : frame(f) {}
  Frame frame;
};

// A started routine. A plain id: copy it freely; it never keeps the routine alive.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t routineId) : id(routineId) {}
  bool IsRunning() const;  // false once it has returned or been stopped
  uint64_t Id() const { return id; }

 private:
  uint64_t id = 0;
};

// Routines belong to a component: they resume after Update, before the tweens, and all of
// them stop when the component is disabled, its node is deactivated or either is destroyed.
// A routine runs at once up to its first co_await. Starting one on an inactive component logs
// an error and frees it. A routine that stops itself runs on to its next co_await, then ends.
RoutineHandle StartRoutine(Component* owner, std::string name, Routine routine);
RoutineHandle StartRoutine(Component* owner, Routine routine);  // unnamed: stopped by handle or by StopAllRoutines
void StopRoutine(Component* owner, std::string_view name);      // every routine of `owner` with that name
void StopRoutine(RoutineHandle routine);
void StopAllRoutines(Component* owner);

// `co_await Child();` runs another routine inside this one, as part of it (same owner and
// name, stopped with it), and goes on when it returns; at once if it never waits.
struct NestedRoutine {
  Routine child;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Frame parent);
  void await_resume() const noexcept {}
};
inline NestedRoutine operator co_await(Routine&& child) { return NestedRoutine{std::move(child)}; }

// The waits go with the routine type; included here so one include serves game code.
#include "engine/routine/Waits.h"

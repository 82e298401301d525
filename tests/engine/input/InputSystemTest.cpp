/*
 * Pushes raw pointer and key events and checks what the polling calls report frame by frame.
 * Events wait in a queue until engine.Frame takes a snapshot; down and up hold for a single frame,
 * while held and position last until changed. Pushing, stepping and reading therefore have to come
 * in that order.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace {

constexpr float frame = 1.0f / 60.0f;

struct PointerState {
  bool down, held, up;
  glm::vec2 position;
};

PointerState Now() { return {Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(), Input::PointerPosition()}; }

void ExpectState(const PointerState& s, bool down, bool held, bool up, glm::vec2 position) {
  EXPECT_EQ(s.down, down);
  EXPECT_EQ(s.held, held);
  EXPECT_EQ(s.up, up);
  EXPECT_EQ(s.position, position);
}

TEST(InputPointer, PushedEventsShowFromTheNextFrameOn) {
  Engine engine;
  Input::PushPointer(PointerAction::down, 10, 20);
  ExpectState(Now(), false, false, false, {0, 0});  // queued until the snapshot
  engine.Frame(frame);
  ExpectState(Now(), true, true, false, {10, 20});
  engine.Frame(frame);
  ExpectState(Now(), false, true, false, {10, 20});
  Input::PushPointer(PointerAction::move, 30, 40);
  Input::PushPointer(PointerAction::move, 35, 45);
  engine.Frame(frame);
  // Two moves in one frame collapse to the last.
  ExpectState(Now(), false, true, false, {35, 45});
  // A release without coordinates leaves the position where it was.
  Input::PushPointer(PointerAction::up);
  engine.Frame(frame);
  ExpectState(Now(), false, false, true, {35, 45});
  engine.Frame(frame);
  ExpectState(Now(), false, false, false, {35, 45});
}

TEST(InputPointer, AReleaseInThePressFrameWaitsForTheNextFrame) {
  Engine engine;
  Input::PushPointer(PointerAction::down, 1, 1);
  Input::PushPointer(PointerAction::up, 2, 2);
  Input::PushPointer(PointerAction::down, 3, 3);
  // The release is held back, and the press behind it waits too to keep the order, so this frame
  // still shows (1, 1).
  engine.Frame(frame);
  ExpectState(Now(), true, true, false, {1, 1});
  // The release and the next press share a frame: the old press ends, a new one begins.
  engine.Frame(frame);
  ExpectState(Now(), true, true, true, {3, 3});
  engine.Frame(frame);
  ExpectState(Now(), false, true, false, {3, 3});
}

TEST(InputPointer, ARepeatedPressOnlyMovesAndAStrayReleaseIsDropped) {
  Engine engine;
  Input::PushPointer(PointerAction::up, 5, 5);
  engine.Frame(frame);
  // Nothing was pressed, so no release shows, yet its coordinates still move the pointer.
  ExpectState(Now(), false, false, false, {5, 5});
  Input::PushPointer(PointerAction::down, 6, 6);
  engine.Frame(frame);
  Input::PushPointer(PointerAction::down, 7, 7);
  engine.Frame(frame);
  ExpectState(Now(), false, true, false, {7, 7});
}

TEST(InputKeys, KeysArePressedForOneFrameAndHeldUntilReleased) {
  Engine engine;
  Input::PushKey("m", true);
  engine.Frame(frame);
  // Names match whatever their case: pushed as m, asked as M.
  EXPECT_TRUE(Input::GetKeyDown("M"));
  EXPECT_TRUE(Input::GetKey("M"));
  EXPECT_FALSE(Input::GetKeyDown("Z"));
  engine.Frame(frame);
  EXPECT_FALSE(Input::GetKeyDown("M"));
  EXPECT_TRUE(Input::GetKey("m"));
  Input::PushKey("M", false);
  engine.Frame(frame);
  EXPECT_TRUE(Input::GetKeyUp("M"));
  EXPECT_FALSE(Input::GetKey("M"));
  // A press and release within one frame still counts as a press of that frame.
  Input::PushKey("Space", true);
  // Unlike a pointer release, this one is not put off to the next frame.
  Input::PushKey("Space", false);
  engine.Frame(frame);
  EXPECT_TRUE(Input::GetKeyDown("space"));
  EXPECT_FALSE(Input::GetKey("space"));
}

TEST(InputKeys, EachEngineStartsWithoutInput) {
  {
    Engine first;
    Input::PushKey("M", true);
    Input::PushPointer(PointerAction::down, 1, 1);
    // Leaves M and the pointer held when the first engine is destroyed; the second must not
    // inherit them.
    first.Frame(frame);
  }
  Engine second;
  second.Frame(frame);
  EXPECT_FALSE(Input::GetKey("M"));
  EXPECT_FALSE(Input::GetPointer());
}

}  // namespace

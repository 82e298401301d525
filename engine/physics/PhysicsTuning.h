#pragma once

// The constants that shape how bodies move and settle. Lengths in world units, times in seconds.
namespace PhysicsTuning {
constexpr float contactMargin = 0.01f;   // solid colliders this close still count as touching
constexpr float sleepSpeed = 0.05f;      // a body slower than this for sleepSeconds falls asleep
constexpr float sleepSeconds = 0.5f;
constexpr float wakeImpactSpeed = 0.5f;  // a sleeping body hit faster than this wakes and gives way
constexpr int maxSubsteps = 32;          // per body and step, against tunnelling
constexpr int resolveIterations = 4;     // push-out passes per substep, for corners
constexpr float cellSize = 2.0f;         // of the broadphase grid
}  // namespace PhysicsTuning

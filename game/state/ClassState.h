#pragma once

// The game's class-wide state (registered instances, the saved game) back to what class
// initialisation leaves: a fresh process, for benchmarks and tests that start the game
// several times in one process.
namespace ClassState {
void ResetAll();
}

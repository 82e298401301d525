#pragma once

// The haptic kinds the game asks for.
enum class TapticModel { heavy = 0, medium = 1, light = 2, success = 3, warning = 4, error = 5 };

#pragma once

// The three power-ups; the number of each also indexes its picture.
enum class PowerUps { punch = 0, dog = 1, doubleMoney = 2 };

inline const char* PowerUpsName(PowerUps power) {
  switch (power) {
    case PowerUps::punch: return "punch";
    case PowerUps::dog: return "dog";
    case PowerUps::doubleMoney: return "doubleMoney";
  }
  return "punch";
}

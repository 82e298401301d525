#include "engine/input/Keys.h"

#include <fmt/format.h>

namespace Keys {

std::string Letter(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const bool named = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return named ? std::string(1, c) : std::string();
}

std::string Function(int number) { return number >= 1 && number <= 12 ? fmt::format("F{}", number) : std::string(); }

}  // namespace Keys

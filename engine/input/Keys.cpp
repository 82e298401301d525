/*
 * Turns characters, function key numbers and DOM key codes into one set of key names, and tests
 * whether a text is such a name. An empty string stands for input that has no name. FromDomCode
 * and IsKeyName both build on Letter and Function, so the limits set there hold for both.
 */
#include "engine/input/Keys.h"

#include <cctype>

#include <fmt/format.h>

namespace Keys {

std::string Letter(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const bool named = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return named ? std::string(1, c) : std::string();
}

std::string Function(int number) { return number >= 1 && number <= 12 ? fmt::format("F{}", number) : std::string(); }

// "KeyM" gives "M", "Digit7" gives "7", and "F13" gives an empty string.
std::string FromDomCode(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key")) return Letter(code[3]);
  if (code.size() == 6 && code.starts_with("Digit")) return Letter(code[5]);
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9')
    return Function(std::stoi(std::string(code.substr(1))));
  // The prefix test comes before substr(5), which would throw on a code shorter than that.
  for (std::string_view arrow : {left, right, up, down})
    if (code.starts_with("Arrow") && code.substr(5) == arrow) return std::string(arrow);
  for (std::string_view named : {escape, space, enter, tab, backspace})
    if (code == named) return std::string(named);
  return {};
}

// Case is ignored: Letter raises a single character itself, and longer names are compared in lower
// case.
bool IsKeyName(std::string_view name) {
  if (name.size() == 1) return !Letter(name[0]).empty();
  const auto same = [&](std::string_view known) {
    if (known.size() != name.size()) return false;
    for (size_t i = 0; i < known.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(known[i])) != std::tolower(static_cast<unsigned char>(name[i]))) return false;
    return true;
  };
  for (std::string_view named : {escape, space, enter, tab, backspace, left, right, up, down})
    if (same(named)) return true;
  for (int number = 1; number <= 12; ++number)
    if (same(Function(number))) return true;
  return false;
}

}  // namespace Keys

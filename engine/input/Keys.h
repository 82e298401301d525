#pragma once
#include <string>
#include <string_view>

// The input service's key names, the same on every platform; each platform layer maps its
// own key codes onto them. Letters are "A" to "Z", digits "0" to "9", function keys "F1" to
// "F12"; the rest are named here. Input compares names without regard to case.
namespace Keys {

inline constexpr std::string_view escape = "Escape";
inline constexpr std::string_view space = "Space";
inline constexpr std::string_view enter = "Enter";
inline constexpr std::string_view tab = "Tab";
inline constexpr std::string_view backspace = "Backspace";
inline constexpr std::string_view left = "Left";
inline constexpr std::string_view right = "Right";
inline constexpr std::string_view up = "Up";
inline constexpr std::string_view down = "Down";
inline constexpr std::string_view f1 = "F1";

std::string Letter(char c);       // "M" for 'm' or 'M'; empty for anything but a letter or digit
std::string Function(int number);  // "F1" to "F12"; empty outside that range
// A browser's KeyboardEvent.code ("KeyM", "Digit1", "ArrowLeft", "F1"): the key's place on
// the keyboard, whatever the layout prints on it. Empty for keys without a name here.
std::string FromDomCode(std::string_view code);
// The name of a key above, in any case: what an input script may press.
bool IsKeyName(std::string_view name);

}  // namespace Keys

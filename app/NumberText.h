#pragma once
// Numbers on the command lines of the tools, read strictly: what a person types as a decimal
// number, and nothing the C library would also take (spaces, signs on whole numbers, hex,
// "inf", "nan").
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace NumberText {

// A plain decimal number, finite. strtod, because the web build's libc++ has no
// floating-point from_chars; the character check keeps out hex, "inf" and "nan".
inline bool ReadDecimal(const std::string& text, double& number) {
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  number = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && errno != ERANGE;
}

// Decimal digits only: no sign, no base prefix, nothing past the type's largest value.
template <class Whole>
bool ReadWhole(const std::string& text, Whole& number) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), number);
  return fault == std::errc() && end == text.data() + text.size();
}

}  // namespace NumberText

#include "game/state/AbbrevationUtility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

const std::map<int32_t, std::string> AbbrevationUtility::abbrevations = {
    {1000, "K"},
    {1000000, "M"},
    {1000000000, "B"},
};

namespace {

// The platform's default text of a float: plain digits for the whole numbers callers
// pass, the shortest round-trip form otherwise.
std::string DefaultText(float number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  char text[64];
  // Whole numbers in digits as far as a 32-bit amount goes and a little past; beyond, the digits of a float
  // are mostly noise, and the short form ("-1e+30") says as much.
  if (std::trunc(number) == number && std::fabs(number) < 1e10f) {
    if (number == 0.0f) return "0";  // no "-0"
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(number));
    return text;
  }
  return fmt::format("{}", number);  // shortest round trip, as std::to_chars, which not every libc++ has
}

// A positive finite float of 8 or more whole digits, rounded to the 7 significant digits a
// single-precision value holds and written out in full: 12345678 is "12345680".
std::string SevenDigits(float q) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6e", static_cast<double>(q));  // "d.dddddde+XX"
  const std::string mantissa(text, 8);
  const int exponent = std::atoi(text + 9);
  return mantissa.substr(0, 1) + mantissa.substr(2) + std::string(static_cast<size_t>(std::max(0, exponent - 6)), '0');
}

// "0.0" of a positive finite float as the platform writes it: first its text with 7
// significant digits (what a player reads for a single-precision value), then that decimal
// rounded half away from zero to one place. So 10.15f, stored as 10.1499996, shows as 10.2.
std::string OneDecimal(float q) {
  if (q >= 1e7f) return SevenDigits(q) + ".0";
  char fixed[64];
  const int wholeDigits = q < 1.0f ? 1 : static_cast<int>(std::floor(std::log10(q))) + 1;
  const int decimals = std::max(0, 7 - wholeDigits);
  std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(q));
  std::string digits(fixed);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const long long scaled = std::stoll(digits);  // q times 10^decimals, 7 digits or so
  long long tenths = scaled * 10;
  if (decimals > 0) {
    long long unit = 1;
    for (int i = 1; i < decimals; ++i) unit *= 10;
    tenths = scaled / unit;
    if ((scaled % unit) * 2 >= unit) ++tenths;
  }
  const std::string text = fmt::format("{:02d}", tenths);
  return text.substr(0, text.size() - 1) + "." + text.back();
}

}  // namespace

std::string AbbrevationUtility::AbbreviateNumber(float number) {
  if (number < 10000.0f) return DefaultText(number);
  for (auto row = abbrevations.rbegin(); row != abbrevations.rend(); ++row) {
    if (!(std::fabs(number) >= static_cast<float>(row->first))) continue;  // NaN matches no row
    const float q = number / static_cast<float>(row->first);
    if (!std::isfinite(q)) return DefaultText(q);  // infinity has no unit
    return OneDecimal(q) + row->second;
  }
  return DefaultText(number);
}

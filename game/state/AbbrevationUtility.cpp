#include "game/state/AbbrevationUtility.h"

#include <cmath>
#include <cstdio>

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
  if (std::trunc(number) == number) {
    if (number == 0.0f) return "0";  // no "-0"
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(number));
    return text;
  }
  return fmt::format("{}", number);  // shortest round trip, as std::to_chars, which not every libc++ has
}

// "0.0" of a positive finite float, rounded half away from zero on its exact value.
std::string OneDecimal(float q) {
  const double tenths = static_cast<double>(q) * 10.0;  // exact: 24 bits times 10 fit in a double
  double whole = std::floor(tenths);
  if (tenths - whole >= 0.5) whole += 1.0;
  char digits[64];
  std::snprintf(digits, sizeof digits, "%02.0f", whole);
  const std::string text(digits);
  return text.substr(0, text.size() - 1) + "." + text.back();
}

}  // namespace

std::string AbbrevationUtility::AbbreviateNumber(float number) {
  if (number < 10000.0f) return DefaultText(number);
  for (auto row = abbrevations.rbegin(); row != abbrevations.rend(); ++row) {
    if (!(std::fabs(number) >= static_cast<float>(row->first))) continue;  // NaN matches no row
    const float q = number / static_cast<float>(row->first);
    if (!std::isfinite(q)) return DefaultText(q) + row->second;
    return OneDecimal(q) + row->second;
  }
  return DefaultText(number);
}

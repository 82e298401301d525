#pragma once
#include <cstdint>
#include <map>
#include <string>

// Shortens large amounts for display: 12345 -> "12.3K". Callers add their own "$".
class AbbrevationUtility {
 public:
  // Threshold -> suffix, ascending; walked from the largest row down.
  static const std::map<int32_t, std::string> abbrevations;

  // Below 10000 the plain number; otherwise the quotient by the largest threshold that
  // fits, in single precision, with one decimal rounded half away from zero (always "."),
  // and the suffix. No promotion: 999999 is "1000.0K".
  static std::string AbbreviateNumber(float number);
};

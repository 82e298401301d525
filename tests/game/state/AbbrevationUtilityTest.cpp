/*
 * Compares the short text for an amount of money with tables of expected strings, and checks the
 * suffix table behind it. One parameterised test body serves three tables: usual amounts, rounding
 * edges, and floats far outside any balance. Amounts below 10000 and negative ones are expected as
 * plain numbers, larger ones as a quotient with one decimal and a suffix.
 */
#include "game/state/AbbrevationUtility.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
  float input;
  const char* expected;
};

class AbbreviateNumber : public ::testing::TestWithParam<Case> {};

TEST_P(AbbreviateNumber, MatchesTheTable) {
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(GetParam().input), GetParam().expected) << GetParam().input;
}

// The table of shown amounts, then the rounding of the quotient's 7-digit text.
INSTANTIATE_TEST_SUITE_P(
    ShownAmounts, AbbreviateNumber,
    ::testing::Values(Case{0.0f, "0"}, Case{9999.0f, "9999"}, Case{-20000.0f, "-20000"}, Case{10000.0f, "10.0K"},
                      Case{12345.0f, "12.3K"}, Case{999999.0f, "1000.0K"}, Case{1000000.0f, "1.0M"},
                      Case{1500000.0f, "1.5M"}, Case{999999999.0f, "1.0B"}, Case{2147483647.0f, "2.1B"}));

// The quotient is first written with 7 significant digits and that text is rounded to one decimal.
// So 99950 / 1000 is 99.9499969 as a float, reads 99.95000 and gives 100.0K, where rounding the
// float itself would give 99.9K. The 1000 row shows that having a suffix row is not enough:
// shortening starts at 10000.
INSTANTIATE_TEST_SUITE_P(
    Rounding, AbbreviateNumber,
    ::testing::Values(Case{1000.0f, "1000"}, Case{-5.0f, "-5"}, Case{-2147483648.0f, "-2147483648"},
                      Case{10250.0f, "10.3K"},    // 10.25 exactly: half away from zero
                      Case{10350.0f, "10.4K"},    // 10.3500004 in single precision
                      Case{10150.0f, "10.2K"},    // 10.1499996, read as 10.15000
                      Case{10050.0f, "10.1K"},    // 10.0500002
                      Case{99950.0f, "100.0K"},   // 99.9499969, read as 99.95000
                      Case{10149.0f, "10.1K"},    // 10.149: below the half
                      Case{123456.0f, "123.5K"}, Case{1250000.0f, "1.3M"}, Case{999949.0f, "999.9K"},
                      Case{1050000000.0f, "1.1B"} /* 1.04999995, read as 1.050000 */, Case{2500000000.0f, "2.5B"}, Case{1e12f, "1000.0B"}));

// The keys are the divisors for the shown amounts, so another row would change results expected
// above: 1e12 is 1000.0B because B is the last suffix.
TEST(AbbrevationUtility, TableHasTheThreeRows) {
  ASSERT_EQ(AbbrevationUtility::abbrevations.size(), 3u);
  EXPECT_EQ(AbbrevationUtility::abbrevations.at(1000), "K");
  EXPECT_EQ(AbbrevationUtility::abbrevations.at(1000000), "M");
  EXPECT_EQ(AbbrevationUtility::abbrevations.at(1000000000), "B");
}

// Any float at all, far past what a 32-bit balance reaches: a text, never an exception.
INSTANTIATE_TEST_SUITE_P(
    AnyFloat, AbbreviateNumber,
    ::testing::Values(Case{std::numeric_limits<float>::quiet_NaN(), "NaN"},
                      Case{std::numeric_limits<float>::infinity(), "Infinity"},
                      Case{-std::numeric_limits<float>::infinity(), "-Infinity"},
                      Case{1e16f, "10000000.0B"}, Case{12345678e9f, "12345680.0B"},
                      Case{1e27f, "1000000000000000000.0B"}, Case{9.3e27f, "9300000000000000000.0B"},
                      Case{std::numeric_limits<float>::max(), "340282400000000000000000000000.0B"},
                      Case{-1e30f, "-1e+30"}, Case{-std::numeric_limits<float>::max(), "-3.4028235e+38"},
                      Case{-1e14f, "-100000000000000"}, Case{-4e9f, "-4000000000"}, Case{0.5f, "0.5"}, Case{-0.0f, "0"},
                      Case{std::numeric_limits<float>::denorm_min(), "1e-45"}));

}  // namespace

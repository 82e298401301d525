/*
 * Checks the translation of browser key codes and single characters into input names; a code or
 * character without a name gives an empty string, not an error.
 */
#include <gtest/gtest.h>

#include "engine/input/Keys.h"

namespace {

TEST(KeysTest, BrowserKeyCodesMapOntoTheInputServicesNames) {
  // "Key" and "Fn" stop right after a known prefix, and "F13" is one past "F12".
  const std::pair<const char*, const char*> table[] = {
      {"KeyM", "M"},       {"KeyZ", "Z"},     {"Digit7", "7"}, {"F1", "F1"},         {"F12", "F12"},
      {"Escape", "Escape"}, {"Space", "Space"}, {"Enter", "Enter"}, {"ArrowLeft", "Left"}, {"ArrowUp", "Up"},
      {"F13", ""},         {"ShiftLeft", ""}, {"Key", ""},     {"Fn", ""},           {"", ""},
  };
  for (const auto& [code, name] : table) EXPECT_EQ(Keys::FromDomCode(code), name) << code;
}

TEST(KeysTest, LettersAreUpperCaseAndOnlyLettersAndDigitsHaveOne) {
  EXPECT_EQ(Keys::Letter('m'), "M");
  EXPECT_EQ(Keys::Letter('Q'), "Q");
  EXPECT_EQ(Keys::Letter('3'), "3");
  EXPECT_EQ(Keys::Letter('-'), "");
  EXPECT_EQ(Keys::Function(0), "");
}

}  // namespace

/*
 * Loads a one-entry table, then checks that Localize returns its text and matches
 * Localization::Get for a key the table lacks.
 */
#include "game/state/StringExtensions.h"

#include <gtest/gtest.h>

#include "engine/platform/Localization.h"

namespace {

TEST(StringExtensions, LocalizeReturnsTheServicesText) {
  ASSERT_FALSE(Localization::LoadJson({{"greeting", "Hello"}}, "test table"));
  EXPECT_EQ(StringExtensions::Localize("greeting"), "Hello");
  EXPECT_EQ(StringExtensions::Localize("no such key"), Localization::Get("no such key"));
}

}  // namespace

/*
 * Checks that the picture registry ignores letter case both when it refuses a second picture under
 * a taken name and when it looks one up, and that an unknown or empty name gives a null pointer.
 */
#include <gtest/gtest.h>

#include "engine/ui/Pictures.h"

namespace {

TEST(Pictures, ANameIsTakenOnceInAnyCaseAndFoundInAnyCase) {
  const std::vector<Pictures::Mark> dot = {Pictures::Disc({0, 0}, 0.5f, glm::vec3(1.0f))};
  const std::vector<Pictures::Mark> square = {Pictures::Box({0, 0}, {0.5f, 0.5f}, 0.0f, glm::vec3(1.0f))};
  ASSERT_TRUE(Pictures::Register("test_Dot", dot));
  EXPECT_FALSE(Pictures::Register("TEST_DOT", square)) << "a second picture of the same name";
  const auto* found = Pictures::Find("Test_dot");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->front().kind, Pictures::Kind::disc) << "the first stays";
  EXPECT_EQ(Pictures::Find("test_no_such_picture"), nullptr);
  EXPECT_EQ(Pictures::Find(""), nullptr);
}

}  // namespace

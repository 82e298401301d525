/*
 * Checks that quit handlers run in the order added, once each, and can be removed by the id they
 * were given.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"

namespace {

TEST(QuitHandlerTest, HandlersRunOnceInOrderAndRemovedOnesNot) {
  std::vector<int> ran;
  Application::AddQuitHandler([&] { ran.push_back(1); });
  const int removed = Application::AddQuitHandler([&] { ran.push_back(2); });
  Application::AddQuitHandler([&] { ran.push_back(3); });
  Application::RemoveQuitHandler(removed);
  Application::NotifyQuit();
  // The first call used up the handlers, so a second adds nothing to 1 and 3.
  Application::NotifyQuit();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(QuitHandlerTest, AHandlerAddedWhileQuittingWaitsForTheNextQuit) {
  int later = 0;
  Application::AddQuitHandler([&] { Application::AddQuitHandler([&] { ++later; }); });
  Application::NotifyQuit();
  EXPECT_EQ(later, 0);
  Application::NotifyQuit();
  EXPECT_EQ(later, 1);
}

}  // namespace

/*
 * Runs the real game program headless under its autopilot and judges the run by the state it dumps
 * as JSON. PlayFiveMinutes is called twice with the same seed, each time in its own folder so that
 * neither run finds the other's save. The first dump must show progress in money, rank, land and
 * upgrades, and both dumps must agree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/support/TestFiles.h"
#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;

// Five minutes of game time played by the autopilot in a fresh data folder; the dump's text.
std::string PlayFiveMinutes(const std::string& name) {
  const fs::path dir = test_files::FreshDir("autopilot-" + name);
  const fs::path dump = dir / "dump.json";
  const std::string command = std::string(PELMORA_BIN_DIR "/pelmora") + " --headless --autopilot --seconds 300 --seed 1" +
                              " --dump-state " + dump.string() + " --data-dir " + (dir / "data").string() + " 2>" +
                              (dir / "log.txt").string();
  const int status = std::system(command.c_str());
  // The log is read here because the folder is deleted below. ASSERT_EQ cannot be used in a
  // function that returns a value, so a failed run goes on with whatever the dump holds.
  EXPECT_EQ(status, 0) << command << "\n" << ReadTextFile(dir / "log.txt");
  std::string text = ReadTextFile(dump);
  fs::remove_all(dir);
  return text;
}

TEST(AutopilotRun, SellsCornForMoneyAndRankAndRepeatsWithTheSameSeed) {
  // With exceptions off, text that is not JSON gives a discarded value, which the is_object checks
  // then catch.
  auto dump = nlohmann::json::parse(PlayFiveMinutes("a"), nullptr, false);
  auto again = nlohmann::json::parse(PlayFiveMinutes("b"), nullptr, false);
  ASSERT_TRUE(dump.is_object());
  ASSERT_TRUE(again.is_object());
  const int startMoney = 1;  // a first launch
  EXPECT_GT(dump.at("money").get<int>(), startMoney) << "corn was sold";
  const bool ranked = dump.at("rank").get<int>() > 1 || dump.at("rankProgress").get<int>() > 1;
  EXPECT_TRUE(ranked) << "plants were harvested to the end";
  EXPECT_TRUE(dump.contains("carried"));
  // The dump holds what is still to be paid per building, so 0 means bought.
  int landBought = 0;
  for (const auto& [key, remaining] : dump.at("buildings").items())
    if (key.starts_with("Ground_") && remaining.get<int>() == 0) ++landBought;
  EXPECT_GE(landBought, 1) << "it walked onto a payment spot and bought land";
  EXPECT_GT(dump.at("lvl_PunchPower").get<int>(), 1) << "it tapped a buy button in an upgrade window";
  EXPECT_TRUE(dump.at("isIdleCornUnlocked").get<bool>()) << "it bought the idle storage";
  // The date of the save the state came from is the wall clock's; everything else repeats.
  dump.erase("lastSaveDate");
  again.erase("lastSaveDate");
  EXPECT_EQ(dump, again) << "the same seed plays the same game";
}

}  // namespace

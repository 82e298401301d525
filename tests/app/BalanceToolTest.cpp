#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/support/TextFile.h"

#include "app/pelmora-balance/BalanceSummary.h"

namespace {

namespace fs = std::filesystem;

struct BalanceRun {
  int status = -1;
  std::string report;  // report.json's text
  bool chartWritten = false;
  std::string output;
};

BalanceRun RunBalance(const std::string& name, const std::string& arguments) {
  const fs::path dir = fs::temp_directory_path() / ("pelmora-balance-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string command = std::string(PELMORA_BIN_DIR "/pelmora-balance ") + arguments + " --out " +
                              (dir / "out").string() + " >" + (dir.string() + ".log") + " 2>&1";
  BalanceRun run;
  run.status = std::system(command.c_str());
  run.report = ReadTextFile(dir / "out" / "report.json");
  std::error_code ec;
  const auto chartBytes = fs::file_size(dir / "out" / "chart.png", ec);
  run.chartWritten = !ec && chartBytes > 1000;
  run.output = ReadTextFile(dir.string() + ".log");
  fs::remove_all(dir);
  fs::remove(dir.string() + ".log");
  return run;
}

// Four minutes of one seed: samples every 10 s, purchases in time order, the same report twice.
TEST(BalanceTool, ReportsOneSeedAndRepeatsIt) {
  const BalanceRun first = RunBalance("a", "--seeds 1 --first-seed 7 --hours 0.0667 --jobs 1");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(first.chartWritten);
  EXPECT_NE(first.output.find("Time of each purchase"), std::string::npos) << first.output;
  const auto report = nlohmann::json::parse(first.report, nullptr, false);
  ASSERT_TRUE(report.is_object()) << first.report;
  ASSERT_EQ(report.at("seeds").size(), 1u);
  const auto& seed = report.at("seeds")[0];
  EXPECT_EQ(seed.at("seed"), 7);

  const auto& samples = seed.at("samples");
  ASSERT_EQ(samples.size(), 24u) << "4 minutes, one sample every 10 s";
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_DOUBLE_EQ(samples[i].at("time").get<double>(), 10.0 * static_cast<double>(i + 1));
    for (const char* key : {"money", "rank", "rankProgress", "income", "carried"}) EXPECT_TRUE(samples[i].contains(key)) << key;
  }
  const auto& purchases = seed.at("purchases");
  ASSERT_GE(purchases.size(), 1u);
  for (size_t i = 0; i < purchases.size(); ++i) {
    const auto& p = purchases[i];
    EXPECT_GT(p.at("price").get<long long>(), 0) << p;
    EXPECT_FALSE(p.at("name").get<std::string>().empty());
    const std::string kind = p.at("kind");
    EXPECT_TRUE(kind == "land" || kind == "building" || kind == "upgrade" || kind == "style" || kind == "bridge") << kind;
    if (i > 0) {
      EXPECT_LE(purchases[i - 1].at("time").get<double>(), p.at("time").get<double>());
    }
  }
  EXPECT_TRUE(seed.at("stalls").is_array());

  const BalanceRun second = RunBalance("b", "--seeds 1 --first-seed 7 --hours 0.0667 --jobs 1");
  EXPECT_EQ(first.report, second.report) << "the same seed plays the same game";
}

TEST(BalanceTool, RefusesBadValuesWithUsage) {
  for (const char* arguments : {"--seeds 0 --hours 1", "--seeds 2 --hours -1", "--seeds 2 --hours 1 --jobs 0",
                                "--seeds x --hours 1", "--hours 1", "--seeds 1 --hours 1 --color red"}) {
    const BalanceRun run = RunBalance("bad", arguments);
    ASSERT_TRUE(WIFEXITED(run.status)) << arguments;
    EXPECT_EQ(WEXITSTATUS(run.status), 2) << arguments;
    EXPECT_NE(run.output.find("Usage:"), std::string::npos) << arguments << "\n" << run.output;
  }
}

TEST(BalanceSummary, LongestStretchCountsTheWindowEdges) {
  struct Case {
    std::vector<double> times;
    double from, to, longest;
  };
  const Case cases[] = {
      {{}, 0, 100, 100},             // nothing bought: the whole window
      {{10, 20, 90}, 0, 100, 70},    // between two purchases
      {{10, 20}, 0, 100, 80},        // after the last one
      {{5, 50, 70}, 30, 60, 20},     // purchases outside the window are ignored, edges count
  };
  for (const Case& c : cases) {
    std::vector<BalancePurchase> purchases;
    for (double t : c.times) purchases.push_back({t, "Ground", "land", 1});
    EXPECT_DOUBLE_EQ(LongestGap(purchases, c.from, c.to), c.longest);
  }
}

TEST(BalanceSummary, NumbersRepeatedUpgradesAndTakesMedians) {
  SeedReport a, b;
  a.purchases = {{10, "Ground_1_1", "land", 30}, {20, "punchPower", "upgrade", 50}, {40, "punchPower", "upgrade", 80}};
  b.purchases = {{14, "Ground_1_1", "land", 30}, {30, "punchPower", "upgrade", 50}};
  const BalanceSummary s = Summarize({a, b}, 100.0);
  ASSERT_EQ(s.purchases.size(), 3u);
  EXPECT_EQ(s.purchases[0].label, "Ground_1_1");
  EXPECT_DOUBLE_EQ(s.purchases[0].median, 12.0);
  EXPECT_EQ(s.purchases[1].label, "punchPower #1");
  EXPECT_EQ(s.purchases[1].seeds, 2);
  EXPECT_EQ(s.purchases[2].label, "punchPower #2");
  EXPECT_EQ(s.purchases[2].seeds, 1);
  EXPECT_DOUBLE_EQ(s.lastPurchase.median, 35.0);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/game/harvest/HarvestWorld.h"
#include "tests/support/TextFile.h"

#include "app/pelmora-balance/BalanceSummary.h"
#include "app/pelmora-balance/BalanceWatch.h"
#include "engine/core/Node.h"
#include "game/buildings/AIBuilding.h"
#include "game/harvest/CartScript.h"
#include "game/harvest/IdleCornStorage.h"
#include "game/player/Grid3DLocal.h"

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
    for (const char* key : {"money", "rank", "rankProgress", "income", "carried", "forSale"})
      EXPECT_TRUE(samples[i].contains(key)) << key;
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
  for (const auto& stall : seed.at("stalls")) {
    const std::string kind = stall.at("kind");
    EXPECT_TRUE(kind == "workerHouse" || kind == "idleStorage" || kind == "cart") << stall;
  }
  EXPECT_GT(samples[0].at("forSale").get<int>(), samples.back().at("forSale").get<int>()) << "purchases leave fewer";

  const BalanceRun second = RunBalance("b", "--seeds 1 --first-seed 7 --hours 0.0667 --jobs 1");
  EXPECT_EQ(first.report, second.report) << "the same seed plays the same game";
}

TEST(BalanceTool, RefusesBadValuesWithUsage) {
  for (const char* arguments : {"--seeds 0 --hours 1", "--seeds 2 --hours -1", "--seeds 2 --hours 1 --jobs 0",
                                "--seeds x --hours 1", "--hours 1", "--seeds 1 --hours 1 --color red",
                                "--seeds 1 --hours nan", "--seeds 1 --hours 0x1p1", "--seeds 1 --hours 1 --first-seed -1",
                                "--seeds 1 --hours 1 --first-seed 0x10", "--seeds 2 --hours 1 --first-seed 18446744073709551615"}) {
    const BalanceRun run = RunBalance("bad", arguments);
    ASSERT_TRUE(WIFEXITED(run.status)) << arguments;
    EXPECT_EQ(WEXITSTATUS(run.status), 2) << arguments;
    EXPECT_NE(run.output.find("Usage:"), std::string::npos) << arguments << "\n" << run.output;
  }
}

// The seeds may end at the largest one; a folder it cannot write into is named before any play.
TEST(BalanceTool, PlaysUpToTheLargestSeedAndSaysWhyItCannotWrite) {
  const BalanceRun last = RunBalance("last", "--seeds 2 --first-seed 18446744073709551614 --hours 0.001 --jobs 2");
  EXPECT_EQ(last.status, 0) << last.output;
  EXPECT_NE(last.report.find("18446744073709551615"), std::string::npos) << last.report;

  const fs::path log = fs::temp_directory_path() / ("pelmora-balance-proc-" + std::to_string(::getpid()) + ".log");
  const std::string command = PELMORA_BIN_DIR "/pelmora-balance --seeds 1 --hours 1 --out /proc > " + log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  EXPECT_NE(ReadTextFile(log).find("cannot write into the folder /proc ("), std::string::npos) << ReadTextFile(log);
  fs::remove(log);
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

// A worker house and an idle storage at capacity, and a cart whose load fills the grid it is
// laid out on, are each reported under their own kind; a cart with room is not.
TEST(BalanceWatch, ReportsEachKindOfProducerWhileFull) {
  HarvestWorld world;
  Engine& engine = world.engine;
  auto* house = engine.CreateNode("Shed")->AddComponent<AIBuilding>();
  for (int i = 0; i < house->GetMaxCount(); ++i) house->seeds.push_back(engine.CreateNode("Stored"));
  auto* storage = engine.CreateNode("Silo")->AddComponent<IdleCornStorage>();
  storage->count = storage->GetMaxCount();
  auto makeCart = [&](glm::vec3 parking, int load) {
    auto* cart = engine.CreateNode("Cart")->AddComponent<CartScript>();
    Node* waypoint = engine.CreateNode("P0");
    waypoint->SetPosition(parking);
    cart->positions = {waypoint};
    cart->box = engine.CreateNode("Load", cart->node)->AddComponent<Grid3DLocal>();
    cart->box->fixRow = 1;
    cart->box->fixColumn = 2;
    cart->box->maxSize = 1;  // shows two pieces
    for (int i = 0; i < load; ++i) cart->cornTransforms.push_back(engine.CreateNode("Corn", cart->box->node));
    return cart;
  };
  CartScript* full = makeCart({3.2f, 0.0f, -4.0f}, 2);
  makeCart({20.0f, 0.0f, 0.0f}, 1);

  BalanceWatch watch(1);
  for (double t = 0.5; t <= 10.0 + 1e-9; t += 0.5) {
    if (t == 6.0) full->cornTransforms.pop_back();  // loading ends, the cart has room again
    watch.AfterFrame(t);
  }
  const SeedReport report = watch.Finish(10.0);
  struct Expected {
    const char* kind;
    const char* producer;
    double seconds;
  };
  const Expected expected[] = {{"workerHouse", "Shed", 9.5}, {"idleStorage", "Silo", 9.5}, {"cart", "Cart_3_-4", 5.5}};
  ASSERT_EQ(report.stalls.size(), std::size(expected));
  for (const Expected& e : expected) {
    const auto it = std::find_if(report.stalls.begin(), report.stalls.end(),
                                 [&](const BalanceStall& s) { return s.kind == e.kind; });
    ASSERT_NE(it, report.stalls.end()) << e.kind;
    EXPECT_EQ(it->producer, e.producer);
    EXPECT_DOUBLE_EQ(it->start, 0.5) << e.kind;
    EXPECT_DOUBLE_EQ(it->seconds, e.seconds) << e.kind;
  }
  const auto back = nlohmann::json::parse(ToJson(report).dump());
  SeedReport read;
  ASSERT_TRUE(FromJson(back, read, nullptr));
  ASSERT_EQ(read.stalls.size(), report.stalls.size());
  EXPECT_EQ(read.stalls[2].kind, report.stalls[2].kind) << "the kind goes through the report";
}

// The stretch without land, buildings or bridges ignores upgrades and styles; each kind of
// producer gets its longest stall per seed, a seed without one counting 0.
TEST(BalanceSummary, PlacesAndStallsHaveRowsOfTheirOwn) {
  SeedReport a, b;
  a.purchases = {{100, "Ground_1_1", "land", 30}, {500, "punchPower", "upgrade", 50},
                 {700, "Style", "style", 90}, {900, "Bridge_4_0", "bridge", 900}};
  a.stalls = {{"Cart_0_0", "cart", 50, 30}, {"Cart_0_0", "cart", 200, 80}, {"Shed", "workerHouse", 10, 5}};
  a.samples = {{500, 0, 1, 0, 0, 0, 7}, {1000, 0, 1, 0, 0, 0, 5}};
  b.purchases = {{300, "Shop_2_2", "building", 30}};
  b.samples = {{500, 0, 1, 0, 0, 0, 9}};
  const BalanceSummary s = Summarize({a, b}, 1000.0, 60.0, 1000.0, 600.0);
  EXPECT_DOUBLE_EQ(s.longestGap.earliest, 400.0);     // a: 100 to 500, with every purchase counted
  EXPECT_DOUBLE_EQ(s.longestPlaceGap.latest, 800.0);  // a: 100 to 900, the upgrade and style not counted
  EXPECT_DOUBLE_EQ(s.longestPlaceGap.earliest, 700.0);  // b: 300 to the end
  EXPECT_DOUBLE_EQ(s.lastPlace.latest, 900.0);
  ASSERT_EQ(s.stalls.size(), 3u);
  EXPECT_DOUBLE_EQ(s.stalls[0].latest, 5.0);   // worker houses
  EXPECT_DOUBLE_EQ(s.stalls[1].latest, 0.0);   // idle storages: none
  EXPECT_DOUBLE_EQ(s.stalls[2].latest, 80.0);  // carts: the longer of a's two
  EXPECT_DOUBLE_EQ(s.stalls[2].median, 40.0);
  EXPECT_EQ(s.forSale.fewest, 7);
  EXPECT_EQ(s.forSale.most, 9);
  EXPECT_NE(FormatSummary(s).find("longest full, cart"), std::string::npos);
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

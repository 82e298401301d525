/*
 * Checks the balance tool from two sides. The BalanceTool tests start the built program through
 * the shell, and RunBalance gathers its wait status, report text, chart and printed output before
 * deleting them, so a test works from the returned BalanceRun alone. The remaining tests call the
 * code in process: BalanceWatch is fed frames and yields a SeedReport, or a SeedReport is written
 * by hand, and Summarize turns such reports into the rows that FormatSummary prints. Their
 * expected numbers are small enough to work out on paper, and some reports also go through ToJson
 * and FromJson.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
  // The raw value from std::system, not an exit code: 0 means a normal exit with code 0, and
  // anything else has to go through WIFEXITED and WEXITSTATUS.
  int status = -1;
  std::string report;  // report.json's text
  // True only for a chart.png of more than 1000 bytes, so an empty or barely started file does not
  // count.
  bool chartWritten = false;
  // Standard output and standard error together, in the order they reached the log; the tests
  // print it when a run fails.
  std::string output;
};

// Runs the tool once and blocks until it ends. `arguments` goes into a shell command unquoted, so
// it is split at spaces. `name` and the process id make the folder name, which keeps test
// processes running side by side apart; two runs with one name in the same process must follow
// each other, as the refused-values loop does with "bad".
BalanceRun RunBalance(const std::string& name, const std::string& arguments) {
  const fs::path dir = fs::temp_directory_path() / ("pelmora-balance-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // The log lies beside the folder, not in it: the shell opens the log before the tool starts,
  // when the folder has just been removed.
  const std::string command = std::string(PELMORA_BIN_DIR "/pelmora-balance ") + arguments + " --out " +
                              (dir / "out").string() + " >" + (dir.string() + ".log") + " 2>&1";
  BalanceRun run;
  run.status = std::system(command.c_str());
  run.report = ReadTextFile(dir / "out" / "report.json");
  std::error_code ec;
  // On failure this overload returns the largest value of its type instead of throwing, which
  // would pass the size test below, so `ec` has to be looked at first.
  const auto chartBytes = fs::file_size(dir / "out" / "chart.png", ec);
  run.chartWritten = !ec && chartBytes > 1000;
  run.output = ReadTextFile(dir.string() + ".log");
  fs::remove_all(dir);
  fs::remove(dir.string() + ".log");
  return run;
}

// Four minutes of one seed: samples every 10 s, purchases in time order, the same report twice.
TEST(BalanceTool, ReportsOneSeedAndRepeatsIt) {
  // 0.0667 hours are 240.12 s, just past the 24th sample at 240 s; 0.0666 would give 239.76 s and
  // only 23 samples.
  const BalanceRun first = RunBalance("a", "--seeds 1 --first-seed 7 --hours 0.0667 --jobs 1");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(first.chartWritten);
  EXPECT_NE(first.output.find("Time of each purchase"), std::string::npos) << first.output;
  // With exceptions turned off, broken text gives a discarded value that is not an object, so the
  // next assertion fails and prints the text.
  const auto report = nlohmann::json::parse(first.report, nullptr, false);
  ASSERT_TRUE(report.is_object()) << first.report;
  ASSERT_EQ(report.at("seeds").size(), 1u);
  const auto& seed = report.at("seeds")[0];
  EXPECT_EQ(seed.at("seed"), 7);

  const auto& samples = seed.at("samples");
  ASSERT_EQ(samples.size(), 24u) << "4 minutes, one sample every 10 s";
  for (size_t i = 0; i < samples.size(); ++i) {
    // The first sample is taken at 10 s, not at 0, so sample i belongs to 10 x (i + 1) seconds.
    EXPECT_DOUBLE_EQ(samples[i].at("time").get<double>(), 10.0 * static_cast<double>(i + 1));
    for (const char* key : {"money", "rank", "rankProgress", "income", "carried", "forSale", "earned", "world"})
      EXPECT_TRUE(samples[i].contains(key)) << key;
    // Earned money only grows, and spending never takes it below what is held.
    EXPECT_GE(samples[i].at("earned").get<long long>(), samples[i].at("money").get<long long>() - 1);
    if (i > 0) {
      EXPECT_GE(samples[i].at("earned").get<long long>(), samples[i - 1].at("earned").get<long long>());
    }
  }
  EXPECT_GT(samples.back().at("earned").get<long long>(), samples.back().at("money").get<long long>())
      << "four minutes of buying spend some of what was earned";
  const auto& purchases = seed.at("purchases");
  ASSERT_GE(purchases.size(), 1u);
  for (size_t i = 0; i < purchases.size(); ++i) {
    const auto& p = purchases[i];
    EXPECT_GT(p.at("price").get<long long>(), 0) << p;
    EXPECT_FALSE(p.at("name").get<std::string>().empty());
    const std::string kind = p.at("kind");
    EXPECT_TRUE(kind == "land" || kind == "building" || kind == "upgrade" || kind == "style" || kind == "bridge") << kind;
    if (i > 0) {
      // Equal times are accepted, since two purchases may carry the same time.
      EXPECT_LE(purchases[i - 1].at("time").get<double>(), p.at("time").get<double>());
    }
  }
  EXPECT_TRUE(seed.at("stalls").is_array());
  for (const auto& stall : seed.at("stalls")) {
    const std::string kind = stall.at("kind");
    EXPECT_TRUE(kind == "workerHouse" || kind == "idleStorage" || kind == "cart") << stall;
  }
  EXPECT_GT(samples[0].at("forSale").get<int>(), samples.back().at("forSale").get<int>()) << "purchases leave fewer";
  const auto& unbought = seed.at("unbought");
  ASSERT_TRUE(unbought.is_array());
  // The list holds the places still for sale and also the styles not bought, so it may be longer
  // than the last sample's count but not shorter.
  EXPECT_GE(unbought.size(), static_cast<size_t>(samples.back().at("forSale").get<int>())) << "places, then styles";
  for (const auto& p : purchases)
    EXPECT_EQ(std::find(unbought.begin(), unbought.end(), p.at("name")), unbought.end()) << p.at("name") << " was bought";
  EXPECT_TRUE(seed.at("tutorialDone").is_number()) << "the tutorial takes about a minute";

  // Compares the whole text, so the order of purchases and the way numbers are written must repeat
  // too, and nothing that differs between runs, such as the output folder or the clock, may enter
  // the report.
  const BalanceRun second = RunBalance("b", "--seeds 1 --first-seed 7 --hours 0.0667 --jobs 1");
  EXPECT_EQ(first.report, second.report) << "the same seed plays the same game";
}

// The single seed of a one-seed run. Text that does not parse, or another number of seeds, gives a
// null value, so callers assert is_object() before they read from it.
nlohmann::json OnlySeed(const BalanceRun& run) {
  const auto report = nlohmann::json::parse(run.report, nullptr, false);
  if (!report.is_object() || report.at("seeds").size() != 1) return nlohmann::json();
  return report.at("seeds")[0];
}

// The frugal player pays for the way on and nothing else, though it earns all along.
TEST(BalanceTool, TheFrugalProfileBuysOnlyTheWayOn) {
  const BalanceRun run = RunBalance("frugal", "--seeds 1 --first-seed 3 --hours 0.2 --jobs 1 --profile frugal");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto seed = OnlySeed(run);
  ASSERT_TRUE(seed.is_object()) << run.report;
  for (const auto& p : seed.at("purchases")) {
    const std::string name = p.at("name");
    // Tells the purchases apart by name, not by kind: lands, upgrades and styles start with
    // neither prefix.
    EXPECT_TRUE(name.starts_with("Bridge_") || name.starts_with("Causeway_")) << name;
  }
  const auto& unbought = seed.at("unbought");
  EXPECT_NE(std::find(unbought.begin(), unbought.end(), "Ground_12_32"), unbought.end()) << "not even the first land";
  EXPECT_NE(std::find(unbought.begin(), unbought.end(), "One Two"), unbought.end()) << "nor a style";
  // A tutorial that was not finished is written as null, where the first test expects a number.
  EXPECT_TRUE(seed.at("tutorialDone").is_null()) << "the tutorial ends with the upgrade house";
  EXPECT_GT(seed.at("samples").back().at("earned").get<long long>(), 2000);
  EXPECT_NE(run.output.find("Profile: frugal"), std::string::npos) << run.output;
}

// The idle player plays the first two minutes, then leaves the phone alone: the farmer stays
// where it stood (punching what grows in reach), but nothing is sold or paid for with money.
TEST(BalanceTool, TheIdleProfileStandsStillBetweenVisits) {
  const BalanceRun run = RunBalance("idle", "--seeds 1 --first-seed 3 --hours 0.08 --jobs 1 --profile idle");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto seed = OnlySeed(run);
  ASSERT_TRUE(seed.is_object()) << run.report;
  ASSERT_FALSE(seed.at("purchases").empty()) << "the visit buys the first things";
  const auto& samples = seed.at("samples");
  // 0.08 hours are 288 s, which hold 28 samples; 15 of them come after the reference sample below
  // and are compared with it.
  ASSERT_GE(samples.size(), 28u);
  const auto& away = samples[12];  // two minutes and ten seconds in
  int carried = away.at("carried");
  for (const auto& s : samples) {
    if (s.at("time").get<double>() <= away.at("time").get<double>()) continue;
    EXPECT_EQ(s.at("money"), away.at("money")) << s;
    EXPECT_EQ(s.at("earned"), away.at("earned")) << s;
    // Compared with the sample before, not with the reference: the carried load may grow while the
    // player is away but may not drop, as a sale would make it do.
    EXPECT_GE(s.at("carried").get<int>(), carried) << s;
    carried = s.at("carried");
  }
}

TEST(BalanceTool, RefusesBadValuesWithUsage) {
  // Besides plain bad values the list holds ones a lenient number parser would take: nan,
  // hexadecimal forms and a negative seed. In the last case the first seed is the largest 64-bit
  // value, so a second seed would wrap around to 0.
  for (const char* arguments : {"--seeds 0 --hours 1", "--seeds 2 --hours -1", "--seeds 2 --hours 1 --jobs 0",
                                "--seeds 1 --hours 1 --profile lazy",
                                "--seeds x --hours 1", "--hours 1", "--seeds 1 --hours 1 --color red",
                                "--seeds 1 --hours nan", "--seeds 1 --hours 0x1p1", "--seeds 1 --hours 1 --first-seed -1",
                                "--seeds 1 --hours 1 --first-seed 0x10", "--seeds 2 --hours 1 --first-seed 18446744073709551615"}) {
    const BalanceRun run = RunBalance("bad", arguments);
    // WEXITSTATUS means something only after a normal exit, so a crash has to stop the test here.
    ASSERT_TRUE(WIFEXITED(run.status)) << arguments;
    EXPECT_EQ(WEXITSTATUS(run.status), 2) << arguments;
    EXPECT_NE(run.output.find("Usage:"), std::string::npos) << arguments << "\n" << run.output;
  }
}

// The seeds may end at the largest one; a folder it cannot write into is named before any play.
TEST(BalanceTool, PlaysUpToTheLargestSeedAndSaysWhyItCannotWrite) {
  // Two seeds from 2^64 - 2 end exactly at 2^64 - 1, one step short of the range refused above.
  // 0.001 hours are 3.6 s, which keeps the run short.
  const BalanceRun last = RunBalance("last", "--seeds 2 --first-seed 18446744073709551614 --hours 0.001 --jobs 2");
  EXPECT_EQ(last.status, 0) << last.output;
  // Searched in the raw text because the number must be written in full: a double cannot hold 2^64
  // - 1 and would round it to 2^64.
  EXPECT_NE(last.report.find("18446744073709551615"), std::string::npos) << last.report;

  const fs::path log = fs::temp_directory_path() / ("pelmora-balance-proc-" + std::to_string(::getpid()) + ".log");
  // RunBalance adds an --out of its own, so this command is put together by hand. /proc exists,
  // but ordinary files cannot be created in it, not even by root.
  const std::string command = PELMORA_BIN_DIR "/pelmora-balance --seeds 1 --hours 1 --out /proc > " + log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  // Code 1 stands for a run that could not be done, apart from the 2 for bad arguments; -1 marks a
  // process that did not exit normally.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  EXPECT_NE(ReadTextFile(log).find("cannot write into the folder /proc ("), std::string::npos) << ReadTextFile(log);
  fs::remove(log);
}

TEST(BalanceSummary, LongestStretchCountsTheWindowEdges) {
  struct Case {
    std::vector<double> times;
    double from, to, longest;
  };
  // In the last case only the purchase at 50 lies within 30 to 60, leaving stretches of 20 and 10,
  // so 20 is the longest. Counting from the purchase at 5 would give 45.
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
  // The house is full by the number of stored nodes, while the storage below only needs its
  // counter set.
  for (int i = 0; i < house->GetMaxCount(); ++i) house->seeds.push_back(engine.CreateNode("Stored"));
  auto* storage = engine.CreateNode("Silo")->AddComponent<IdleCornStorage>();
  storage->count = storage->GetMaxCount();
  // Builds a cart with one waypoint at `parking` and `load` pieces. The grid is 1 row by 2 columns
  // and 1 layer high, so a load of 2 fills it and a load of 1 leaves room.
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
  // Steps of 0.5 add up without rounding, so the comparison with 6.0 is exact and the pop happens
  // once, before that frame is watched.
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
  // All three are first seen full at 0.5. The house and the storage stay so until Finish at 10,
  // which makes 9.5 s; the cart has room at 6.0, which makes 5.5 s. Carts share a node name, so
  // the report names them by the whole-number x and z of their waypoint: 3.2 and -4.0 give
  // "Cart_3_-4".
  const Expected expected[] = {{"workerHouse", "Shed", 9.5}, {"idleStorage", "Silo", 9.5}, {"cart", "Cart_3_-4", 5.5}};
  // The exact count also proves that the half-loaded cart was left out.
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
  // In seed a the cart's stalls of 30 and 80 s give 80, not their sum; seed b has none and counts
  // as 0, hence the median of 40 below.
  a.stalls = {{"Cart_0_0", "cart", 50, 30}, {"Cart_0_0", "cart", 200, 80}, {"Shed", "workerHouse", 10, 5}};
  a.samples = {{500, 0, 1, 0, 0, 0, 7}, {1000, 0, 1, 0, 0, 0, 5}};
  b.purchases = {{300, "Shop_2_2", "building", 30}};
  b.samples = {{500, 0, 1, 0, 0, 0, 9}};
  const BalanceSummary s = Summarize({a, b}, 1000.0, 60.0, 1000.0, 600.0);
  // Seed b's longest gap is 700, from 300 to the end at 1000, so the smaller value comes from a.
  EXPECT_DOUBLE_EQ(s.longestGap.earliest, 400.0);     // a: 100 to 500, with every purchase counted
  EXPECT_DOUBLE_EQ(s.longestPlaceGap.latest, 800.0);  // a: 100 to 900, the upgrade and style not counted
  EXPECT_DOUBLE_EQ(s.longestPlaceGap.earliest, 700.0);  // b: 300 to the end
  EXPECT_DOUBLE_EQ(s.lastPlace.latest, 900.0);
  ASSERT_EQ(s.stalls.size(), 3u);
  EXPECT_DOUBLE_EQ(s.stalls[0].latest, 5.0);   // worker houses
  EXPECT_DOUBLE_EQ(s.stalls[1].latest, 0.0);   // idle storages: none
  EXPECT_DOUBLE_EQ(s.stalls[2].latest, 80.0);  // carts: the longer of a's two
  EXPECT_DOUBLE_EQ(s.stalls[2].median, 40.0);
  // Seed a's value is the 7 of its sample at 500 s; the 5 at 1000 s must not be used.
  EXPECT_EQ(s.forSale.fewest, 7);
  EXPECT_EQ(s.forSale.most, 9);
  EXPECT_NE(FormatSummary(s).find("longest full, cart"), std::string::npos);
}

// Income per minute from the money earned, by half hour and over minutes 5 to 15; the
// milestones and worlds from the samples and purchases; what was left, by how many seeds.
TEST(BalanceSummary, TellsIncomeMilestonesWorldsAndWhatWasLeft) {
  // Makes an hour of samples at a steady rate that doubles after 1800 s. The subtracted part keeps
  // the total continuous there: at 10 a second it is 18000 at 1800 s and 72000 - 18000 = 54000 at
  // 3600 s.
  auto seedEarning = [](double perSecond, double fromWorld1) {
    SeedReport r;
    for (double t = 10.0; t <= 3600.0 + 1e-9; t += 10.0) {
      BalanceSample s{t};
      s.earned = static_cast<long long>(perSecond * t * (t > 1800.0 ? 2.0 : 1.0) - (t > 1800.0 ? perSecond * 1800.0 : 0.0));
      s.rank = t >= 600.0 ? 10 : (t >= 300.0 ? 5 : 1);
      s.world = t >= fromWorld1 ? 1 : 0;
      r.samples.push_back(s);
    }
    return r;
  };
  SeedReport a = seedEarning(10.0, 1200.0), b = seedEarning(20.0, 1500.0);
  a.purchases = {{20, "Ground_1_1", "land", 30}, {1190, "Bridge_4_0", "bridge", 900}};
  a.tutorialDone = 70.0;
  a.unbought = {"Cape_9_9", "Tsunami Palm"};
  b.unbought = {"Cape_9_9"};
  const BalanceSummary s = Summarize({a, b}, 3600.0);

  ASSERT_EQ(s.income.size(), 2u);
  EXPECT_DOUBLE_EQ(s.income[0].lowest, 600.0);    // a: 10 a second
  EXPECT_DOUBLE_EQ(s.income[0].highest, 1200.0);  // b: 20 a second
  // The second half hour brings a 36000 and b 72000, or 1200 and 2400 a minute, with 1800 midway.
  EXPECT_DOUBLE_EQ(s.income[1].median, 1800.0);   // both earn twice as fast in the second half hour
  EXPECT_DOUBLE_EQ(s.incomeEarly.median, 900.0);
  EXPECT_DOUBLE_EQ(s.growth.median, 2.0);
  ASSERT_EQ(s.worlds.size(), 1u);
  // Each world's time comes from the first sample that shows it, here 1200 and 1500 s, not from
  // the bridge bought at 1190 s.
  EXPECT_DOUBLE_EQ(s.worlds[0].median, 1350.0);
  // Each label asked for must have a row, as the search result is dereferenced at once; a
  // milestone no seed reached, like rank 20, keeps its row with 0 seeds.
  const auto milestone = [&](const std::string& label) {
    return *std::find_if(s.milestones.begin(), s.milestones.end(), [&](const SummaryRow& r) { return r.label == label; });
  };
  EXPECT_DOUBLE_EQ(milestone("first purchase").median, 20.0);
  EXPECT_EQ(milestone("tutorial complete").seeds, 1);
  EXPECT_DOUBLE_EQ(milestone("rank 10").median, 600.0);
  EXPECT_EQ(milestone("rank 20").seeds, 0);
  EXPECT_DOUBLE_EQ(milestone("first bridge").median, 1190.0);
  ASSERT_EQ(s.unbought.size(), 2u);
  EXPECT_EQ(s.unbought[0].name, "Cape_9_9");
  EXPECT_EQ(s.unbought[0].seeds, 2);
  EXPECT_EQ(s.unbought[1].seeds, 1);
  const std::string text = FormatSummary(s);
  for (const char* line : {"Income per minute", "Time to each world", "Never bought", "Tsunami Palm"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  const auto back = nlohmann::json::parse(ToJson(a).dump());
  SeedReport read;
  ASSERT_TRUE(FromJson(back, read, nullptr));
  EXPECT_EQ(read.unbought, a.unbought);
  EXPECT_DOUBLE_EQ(read.tutorialDone, 70.0);
  EXPECT_EQ(read.samples.back().earned, a.samples.back().earned);
  EXPECT_EQ(read.samples.back().world, 1);
}

// A name bought more than once is numbered within each seed, and equal numbers are compared across
// seeds: "punchPower #1" pairs 20 with 30 s, while "#2" exists in a alone. The median of two
// values is their mean, so the land at 10 and 14 gives 12 and the last purchases at 40 and 30 give
// 35.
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

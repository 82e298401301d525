#include "app/pelmora-balance/BalanceSummary.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include <fmt/format.h>

namespace {

// The times may come in any order. An empty list gives zeros with a seed count of 0, which tells
// "nobody got there" apart from a real time of 0.
SummaryRow RowOf(std::string label, std::string kind, const std::vector<double>& times) {
  SummaryRow row{std::move(label), std::move(kind)};
  row.seeds = static_cast<int>(times.size());
  if (times.empty()) return row;
  row.median = Median(times);
  row.earliest = *std::min_element(times.begin(), times.end());
  row.latest = *std::max_element(times.begin(), times.end());
  return row;
}

std::vector<SummaryRow> RankRows(const std::vector<SeedReport>& reports) {
  std::map<int, std::vector<double>> reached;
  for (const SeedReport& r : reports) {
    // Holds the highest rank credited so far and never falls, so losing a rank and regaining it
    // adds no second time. A jump from 1 to 3 between two samples credits ranks 2 and 3 with the
    // same time.
    int seen = 1;
    for (const BalanceSample& s : r.samples)
      for (; seen < s.rank; ++seen) reached[seen + 1].push_back(s.time);
  }
  std::vector<SummaryRow> rows;
  // The map is keyed by number, so rank 10 follows rank 9 and not rank 1.
  for (const auto& [rank, times] : reached) rows.push_back(RowOf("rank " + std::to_string(rank), "", times));
  return rows;
}

// Repeated purchases of one name (upgrade levels) are told apart by their number.
std::vector<SummaryRow> PurchaseRows(const std::vector<SeedReport>& reports) {
  std::map<std::pair<std::string, std::string>, std::vector<double>> times;
  for (const SeedReport& r : reports) {
    // Counted afresh for each seed, so that the second purchase of a name lines up with the second
    // one in the other seeds.
    std::map<std::string, int> counts;
    for (const BalancePurchase& p : r.purchases) {
      const int n = ++counts[p.name];
      // Upgrades are numbered from the first level on, other kinds only from the second purchase:
      // "X", then "X #2", but "Y #1" for an upgrade.
      const std::string label = n == 1 && p.kind != "upgrade" ? p.name : fmt::format("{} #{}", p.name, n);
      times[{label, p.kind}].push_back(p.time);
    }
  }
  std::vector<SummaryRow> rows;
  for (const auto& [key, t] : times) rows.push_back(RowOf(key.first, key.second, t));
  // Rows with equal medians keep the map's order by label, so the table comes out the same each
  // time.
  std::stable_sort(rows.begin(), rows.end(), [](const SummaryRow& a, const SummaryRow& b) { return a.median < b.median; });
  return rows;
}

std::vector<SummaryRow> StallRows(const std::vector<SeedReport>& reports) {
  std::vector<SummaryRow> rows;
  for (const auto& [kind, label] : {std::pair{"workerHouse", "worker house"}, {"idleStorage", "idle storage"},
                                    {"cart", "cart"}}) {
    std::vector<double> longest;
    for (const SeedReport& r : reports) {
      double seconds = 0.0;
      for (const BalanceStall& stall : r.stalls)
        if (stall.kind == kind) seconds = std::max(seconds, stall.seconds);
      // A seed without such a stall adds 0 instead of being left out, so the median covers all
      // seeds.
      longest.push_back(seconds);
    }
    rows.push_back(RowOf(fmt::format("longest full, {}", label), "", longest));
  }
  return rows;
}

// The last sample at or before `time` of each seed.
CountRow ForSaleAt(const std::vector<SeedReport>& reports, double time) {
  CountRow row{time};
  std::vector<double> counts;
  for (const SeedReport& r : reports) {
    const BalanceSample* last = nullptr;
    for (const BalanceSample& sample : r.samples)
      if (sample.time <= time + 1e-6) last = &sample;
    // A seed with no sample that early is left out; counting it as 0 would look like everything
    // sold.
    if (last) counts.push_back(last->forSale);
  }
  if (counts.empty()) return row;
  row.median = Median(counts);
  row.fewest = static_cast<int>(*std::min_element(counts.begin(), counts.end()));
  row.most = static_cast<int>(*std::max_element(counts.begin(), counts.end()));
  return row;
}

// The rank rows already hold the times; the milestones pick out the few a designer asks first.
std::vector<SummaryRow> MilestoneRows(const std::vector<SeedReport>& reports, const std::vector<SummaryRow>& ranks) {
  std::vector<double> first, tutorial, bridge;
  for (const SeedReport& r : reports) {
    if (!r.purchases.empty()) first.push_back(r.purchases.front().time);
    if (r.tutorialDone >= 0.0) tutorial.push_back(r.tutorialDone);
    const auto b = std::find_if(r.purchases.begin(), r.purchases.end(),
                                [](const BalancePurchase& p) { return p.kind == "bridge"; });
    if (b != r.purchases.end()) bridge.push_back(b->time);
  }
  std::vector<SummaryRow> rows{RowOf("first purchase", "", first), RowOf("tutorial complete", "", tutorial)};
  for (int rank : {5, 10, 20, 30}) {
    const std::string label = "rank " + std::to_string(rank);
    const auto it = std::find_if(ranks.begin(), ranks.end(), [&](const SummaryRow& row) { return row.label == label; });
    rows.push_back(it != ranks.end() ? *it : RowOf(label, "", {}));
  }
  rows.push_back(RowOf("first bridge", "", bridge));
  return rows;
}

std::vector<SummaryRow> WorldRows(const std::vector<SeedReport>& reports) {
  std::map<int, std::vector<double>> reached;
  for (const SeedReport& r : reports) {
    int seen = 0;
    for (const BalanceSample& s : r.samples)
      for (; seen < s.world; ++seen) reached[seen + 1].push_back(s.time);
  }
  std::vector<SummaryRow> rows;
  for (const auto& [world, times] : reached) rows.push_back(RowOf("world " + std::to_string(world), "", times));
  return rows;
}

AmountRow AmountOf(std::string label, const std::vector<double>& values) {
  AmountRow row{std::move(label)};
  if (values.empty()) return row;
  row.median = Median(values);
  row.lowest = *std::min_element(values.begin(), values.end());
  row.highest = *std::max_element(values.begin(), values.end());
  return row;
}

std::vector<AmountRow> IncomeRows(const std::vector<SeedReport>& reports, double seconds) {
  std::vector<AmountRow> rows;
  for (double from = 0.0; from + 1.0 < seconds; from += 1800.0) {
    const double to = std::min(from + 1800.0, seconds);
    std::vector<double> perMinute;
    for (const SeedReport& r : reports) perMinute.push_back(IncomePerMinute(r, from, to));
    rows.push_back(AmountOf(FormatTime(from) + " to " + FormatTime(to), perMinute));
  }
  return rows;
}

std::vector<LeftRow> LeftRows(const std::vector<SeedReport>& reports) {
  std::map<std::string, int> seeds;
  for (const SeedReport& r : reports)
    for (const std::string& name : r.unbought) ++seeds[name];
  std::vector<LeftRow> rows;
  for (const auto& [name, count] : seeds) rows.push_back({name, count});
  std::stable_sort(rows.begin(), rows.end(), [](const LeftRow& a, const LeftRow& b) { return a.seeds > b.seeds; });
  return rows;
}

void AppendAmount(std::string& out, const AmountRow& row, const char* unit) {
  out += fmt::format("  {:<32} {:>11.1f}{} {:>9.1f}{} {:>9.1f}{}\n", row.label, row.median, unit, row.lowest, unit,
                     row.highest, unit);
}

void AppendRow(std::string& out, const SummaryRow& row, int seedCount) {
  out += fmt::format("  {:<32} {:<9} {:>9} {:>9} {:>9} {:>4}/{}\n", row.label, row.kind, FormatTime(row.median),
                     FormatTime(row.earliest), FormatTime(row.latest), row.seeds, seedCount);
}

}  // namespace

// Takes a copy because it sorts. An even count averages the middle two: 10, 20, 40, 50 gives 30.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

double IncomePerMinute(const SeedReport& report, double from, double to) {
  auto earnedAt = [&](double t) {
    long long earned = 0;
    for (const BalanceSample& s : report.samples) {
      if (s.time > t + 1e-6) break;
      earned = s.earned;
    }
    return static_cast<double>(earned);
  };
  if (to <= from) return 0.0;
  return (earnedAt(to) - earnedAt(from)) / ((to - from) / 60.0);
}

bool IsPlace(const BalancePurchase& purchase) {
  return purchase.kind == "land" || purchase.kind == "building" || purchase.kind == "bridge";
}

// Measures from the window's start to the first purchase, between neighbours, and from the last
// purchase to the window's end. For 60 to 300 with purchases at 30, 100 and 250, the stretches are
// 40, 150 and 50, so the result is 150. With no purchase inside, it is the whole window. The early
// break needs purchases sorted by time.
double LongestGap(const std::vector<BalancePurchase>& purchases, double from, double to) {
  double longest = 0.0;
  double last = from;
  for (const BalancePurchase& p : purchases) {
    if (p.time < from) continue;
    if (p.time > to) break;
    longest = std::max(longest, p.time - last);
    last = p.time;
  }
  return std::max(longest, to - last);
}

BalanceSummary Summarize(const std::vector<SeedReport>& reports, double seconds, double gapFrom, double gapTo,
                         double forSaleAt) {
  BalanceSummary s;
  s.seedCount = static_cast<int>(reports.size());
  s.ranks = RankRows(reports);
  s.purchases = PurchaseRows(reports);
  const double from = std::min(gapFrom, seconds);
  std::vector<double> gaps, early, placeGaps, last, lastPlace;
  for (const SeedReport& r : reports) {
    std::vector<BalancePurchase> places;
    std::copy_if(r.purchases.begin(), r.purchases.end(), std::back_inserter(places), IsPlace);
    gaps.push_back(LongestGap(r.purchases, 0.0, seconds));
    early.push_back(LongestGap(r.purchases, from, std::min(gapTo, seconds)));
    placeGaps.push_back(LongestGap(places, from, std::min(gapTo, seconds)));
    if (!r.purchases.empty()) last.push_back(r.purchases.back().time);
    if (!places.empty()) lastPlace.push_back(places.back().time);
  }
  s.longestGap = RowOf("longest stretch, no purchase", "", gaps);
  s.longestGapEarly = RowOf(fmt::format("  same, {} to {}", FormatTime(from), FormatTime(std::min(gapTo, seconds))), "", early);
  s.longestPlaceGap = RowOf(
      fmt::format("  no land/building/bridge, {} to {}", FormatTime(from), FormatTime(std::min(gapTo, seconds))), "", placeGaps);
  s.lastPurchase = RowOf("last purchase", "", last);
  s.lastPlace = RowOf("last land/building/bridge", "", lastPlace);
  s.stalls = StallRows(reports);
  s.forSale = ForSaleAt(reports, std::min(forSaleAt, seconds));
  s.milestones = MilestoneRows(reports, s.ranks);
  s.worlds = WorldRows(reports);
  s.income = IncomeRows(reports, seconds);
  std::vector<double> firstMinutes, growth;
  for (const SeedReport& r : reports) {
    firstMinutes.push_back(IncomePerMinute(r, 300.0, std::min(900.0, seconds)));
    const double last = IncomePerMinute(r, std::max(0.0, seconds - 1800.0), seconds);
    if (firstMinutes.back() > 0.0) growth.push_back(last / firstMinutes.back());
  }
  s.incomeEarly = AmountOf("5:00 to 15:00", firstMinutes);
  s.growth = AmountOf("last half hour / 5:00 to 15:00", growth);
  s.unbought = LeftRows(reports);
  return s;
}

std::string FormatTime(double seconds) {
  // Rounds to whole seconds before splitting, so 59.6 becomes "1:00" and not "0:60". 3909 splits
  // into 1, 5 and 9, printed as "1:05:09".
  const long long total = std::llround(std::max(0.0, seconds));
  const long long h = total / 3600, m = total / 60 % 60, sec = total % 60;
  return h > 0 ? fmt::format("{}:{:02}:{:02}", h, m, sec) : fmt::format("{}:{:02}", m, sec);
}

std::string FormatSummary(const BalanceSummary& s) {
  std::string out = "In brief\n";
  const std::string header = fmt::format("  {:<32} {:<9} {:>9} {:>9} {:>9} {:>6}\n", "", "kind", "median", "earliest", "latest", "seeds");
  out += header;
  for (const SummaryRow& row : s.milestones) AppendRow(out, row, s.seedCount);
  out += "Time to each world\n" + header;
  for (const SummaryRow& row : s.worlds) AppendRow(out, row, s.seedCount);
  out += "Income per minute (money earned, spending not subtracted)\n" +
         fmt::format("  {:<32} {:>12} {:>10} {:>10}\n", "", "median", "lowest", "highest");
  for (const AmountRow& row : s.income) AppendAmount(out, row, "");
  AppendAmount(out, s.incomeEarly, "");
  AppendAmount(out, s.growth, "x");
  out += "Never bought (left for sale at the end, in how many seeds)\n";
  if (s.unbought.empty()) out += "  nothing: every seed bought everything\n";
  for (const LeftRow& row : s.unbought) out += fmt::format("  {:<32} {}/{}\n", row.name, row.seeds, s.seedCount);
  out += "Time to each rank\n" + header;
  for (const SummaryRow& row : s.ranks) AppendRow(out, row, s.seedCount);
  // Land, buildings, bridges and styles first: upgrades are many and would hide them.
  out += "Time of each purchase: land, buildings, bridges, styles\n" + header;
  for (const SummaryRow& row : s.purchases)
    if (row.kind != "upgrade") AppendRow(out, row, s.seedCount);
  out += "Time of each purchase: upgrade levels\n" + header;
  for (const SummaryRow& row : s.purchases)
    if (row.kind == "upgrade") AppendRow(out, row, s.seedCount);
  out += "Stretches\n" + header;
  AppendRow(out, s.longestGap, s.seedCount);
  AppendRow(out, s.longestGapEarly, s.seedCount);
  AppendRow(out, s.longestPlaceGap, s.seedCount);
  AppendRow(out, s.lastPurchase, s.seedCount);
  AppendRow(out, s.lastPlace, s.seedCount);
  out += "Stalls: the longest span each seed saw a producer or cart full\n" +
         fmt::format("  {:<32} {:<9} {:>9} {:>9} {:>9} {:>6}\n", "", "", "median", "shortest", "longest", "seeds");
  for (const SummaryRow& row : s.stalls) AppendRow(out, row, s.seedCount);
  out += fmt::format("Land, buildings and bridges left at {}: median {}, fewest {}, most {}\n", FormatTime(s.forSale.time),
                     s.forSale.median, s.forSale.fewest, s.forSale.most);
  return out;
}

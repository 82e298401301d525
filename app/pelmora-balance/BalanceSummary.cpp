#include "app/pelmora-balance/BalanceSummary.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

namespace {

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
    int seen = 1;
    for (const BalanceSample& s : r.samples)
      for (; seen < s.rank; ++seen) reached[seen + 1].push_back(s.time);
  }
  std::vector<SummaryRow> rows;
  for (const auto& [rank, times] : reached) rows.push_back(RowOf("rank " + std::to_string(rank), "", times));
  return rows;
}

// Repeated purchases of one name (upgrade levels) are told apart by their number.
std::vector<SummaryRow> PurchaseRows(const std::vector<SeedReport>& reports) {
  std::map<std::pair<std::string, std::string>, std::vector<double>> times;
  for (const SeedReport& r : reports) {
    std::map<std::string, int> counts;
    for (const BalancePurchase& p : r.purchases) {
      const int n = ++counts[p.name];
      const std::string label = n == 1 && p.kind != "upgrade" ? p.name : fmt::format("{} #{}", p.name, n);
      times[{label, p.kind}].push_back(p.time);
    }
  }
  std::vector<SummaryRow> rows;
  for (const auto& [key, t] : times) rows.push_back(RowOf(key.first, key.second, t));
  std::stable_sort(rows.begin(), rows.end(), [](const SummaryRow& a, const SummaryRow& b) { return a.median < b.median; });
  return rows;
}

void AppendRow(std::string& out, const SummaryRow& row, int seedCount) {
  out += fmt::format("  {:<32} {:<9} {:>9} {:>9} {:>9} {:>4}/{}\n", row.label, row.kind, FormatTime(row.median),
                     FormatTime(row.earliest), FormatTime(row.latest), row.seeds, seedCount);
}

}  // namespace

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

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

BalanceSummary Summarize(const std::vector<SeedReport>& reports, double seconds, double gapFrom, double gapTo) {
  BalanceSummary s;
  s.seedCount = static_cast<int>(reports.size());
  s.ranks = RankRows(reports);
  s.purchases = PurchaseRows(reports);
  std::vector<double> gaps, early, last;
  for (const SeedReport& r : reports) {
    gaps.push_back(LongestGap(r.purchases, 0.0, seconds));
    early.push_back(LongestGap(r.purchases, std::min(gapFrom, seconds), std::min(gapTo, seconds)));
    if (!r.purchases.empty()) last.push_back(r.purchases.back().time);
  }
  s.longestGap = RowOf("longest stretch, no purchase", "", gaps);
  s.longestGapEarly = RowOf(fmt::format("  same, {} to {}", FormatTime(std::min(gapFrom, seconds)),
                                        FormatTime(std::min(gapTo, seconds))), "", early);
  s.lastPurchase = RowOf("last purchase", "", last);
  return s;
}

std::string FormatTime(double seconds) {
  const long long total = std::llround(std::max(0.0, seconds));
  const long long h = total / 3600, m = total / 60 % 60, sec = total % 60;
  return h > 0 ? fmt::format("{}:{:02}:{:02}", h, m, sec) : fmt::format("{}:{:02}", m, sec);
}

std::string FormatSummary(const BalanceSummary& s) {
  std::string out;
  const std::string header = fmt::format("  {:<32} {:<9} {:>9} {:>9} {:>9} {:>6}\n", "", "kind", "median", "earliest", "latest", "seeds");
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
  AppendRow(out, s.lastPurchase, s.seedCount);
  return out;
}

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/pelmora-balance/SeedReport.h"

// The figures a designer reads first, over all seeds: medians, with how many seeds got there.
struct SummaryRow {
  std::string label;
  std::string kind;
  double median = 0.0;
  double earliest = 0.0;
  double latest = 0.0;
  int seeds = 0;  // of the seeds that reached it
};

// A count over the seeds at one moment (things still for sale).
struct CountRow {
  double time = 0.0;
  double median = 0.0;
  int fewest = 0;
  int most = 0;
};

// An amount over the seeds: money per minute over a stretch of time, or a ratio of two.
struct AmountRow {
  std::string label;
  double median = 0.0;
  double lowest = 0.0;
  double highest = 0.0;
};

// Something left for sale at the end, and in how many seeds.
struct LeftRow {
  std::string name;
  int seeds = 0;
};

struct BalanceSummary {
  int seedCount = 0;
  std::vector<SummaryRow> ranks;      // time to reach each rank from 2 on
  std::vector<SummaryRow> purchases;  // each purchase, repeated ones numbered, by median time
  SummaryRow longestGap;              // the longest stretch without a purchase, whole run
  SummaryRow longestGapEarly;         // the same between `gapFrom` and `gapTo`
  SummaryRow longestPlaceGap;         // without land, a building or a bridge, from `gapFrom` to `gapTo`
  SummaryRow lastPurchase;
  SummaryRow lastPlace;               // the last land, building or bridge
  std::vector<SummaryRow> stalls;     // per kind of producer, the longest span full (0 for none)
  CountRow forSale;                   // land, buildings and bridges left at `forSaleAt`
  // The story in brief: first purchase, tutorial, ranks 5, 10, 20 and 30, the first bridge.
  std::vector<SummaryRow> milestones;
  std::vector<SummaryRow> worlds;     // the first time in each world after the first
  std::vector<AmountRow> income;      // money earned per minute, by half hour
  AmountRow incomeEarly;              // the same over minutes 5 to 15
  AmountRow growth;                   // the last half hour's income over that of minutes 5 to 15, per seed
  std::vector<LeftRow> unbought;      // by how many seeds left it, then by name
};

// Money earned per minute between `from` and `to` (the samples' `earned` at or before each).
double IncomePerMinute(const SeedReport& report, double from, double to);

// Land, buildings and bridges: what a player sees added to the world.
bool IsPlace(const BalancePurchase& purchase);

// The longest time between two purchases (or a window edge) within [from, to].
double LongestGap(const std::vector<BalancePurchase>& purchases, double from, double to);
double Median(std::vector<double> values);

BalanceSummary Summarize(const std::vector<SeedReport>& reports, double seconds, double gapFrom = 60.0,
                         double gapTo = 10800.0, double forSaleAt = 9000.0);
std::string FormatSummary(const BalanceSummary& summary);
std::string FormatTime(double seconds);  // "1:05:09" or "5:09"

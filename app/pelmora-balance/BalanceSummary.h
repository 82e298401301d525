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

struct BalanceSummary {
  int seedCount = 0;
  std::vector<SummaryRow> ranks;      // time to reach each rank from 2 on
  std::vector<SummaryRow> purchases;  // each purchase, repeated ones numbered, by median time
  SummaryRow longestGap;              // the longest stretch without a purchase, whole run
  SummaryRow longestGapEarly;         // the same between `gapFrom` and `gapTo`
  SummaryRow longestPlaceGap;         // without land, a building or a bridge, from `gapFrom` to the end
  SummaryRow lastPurchase;
  SummaryRow lastPlace;               // the last land, building or bridge
  std::vector<SummaryRow> stalls;     // per kind of producer, the longest span full (0 for none)
  CountRow forSale;                   // land, buildings and bridges left at `forSaleAt`
};

// Land, buildings and bridges: what a player sees added to the world.
bool IsPlace(const BalancePurchase& purchase);

// The longest time between two purchases (or a window edge) within [from, to].
double LongestGap(const std::vector<BalancePurchase>& purchases, double from, double to);
double Median(std::vector<double> values);

BalanceSummary Summarize(const std::vector<SeedReport>& reports, double seconds, double gapFrom = 60.0,
                         double gapTo = 7200.0, double forSaleAt = 9000.0);
std::string FormatSummary(const BalanceSummary& summary);
std::string FormatTime(double seconds);  // "1:05:09" or "5:09"

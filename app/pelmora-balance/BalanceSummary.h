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

struct BalanceSummary {
  int seedCount = 0;
  std::vector<SummaryRow> ranks;      // time to reach each rank from 2 on
  std::vector<SummaryRow> purchases;  // each purchase, repeated ones numbered, by median time
  SummaryRow longestGap;              // the longest stretch without a purchase, whole run
  SummaryRow longestGapEarly;         // the same between `gapFrom` and `gapTo`
  SummaryRow lastPurchase;
};

// The longest time between two purchases (or a window edge) within [from, to].
double LongestGap(const std::vector<BalancePurchase>& purchases, double from, double to);
double Median(std::vector<double> values);

BalanceSummary Summarize(const std::vector<SeedReport>& reports, double seconds, double gapFrom = 60.0,
                         double gapTo = 7200.0);
std::string FormatSummary(const BalanceSummary& summary);
std::string FormatTime(double seconds);  // "1:05:09" or "5:09"

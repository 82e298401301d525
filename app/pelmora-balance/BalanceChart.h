#pragma once
#include <string>
#include <vector>

#include "app/pelmora-balance/SeedReport.h"

// The picture of a balance run: money (log scale), income per minute and rank over time for
// every seed, a mark at each purchase on the money line, and a strip per seed with a tick per purchase so that
// long stretches without one stand out. `seconds` is the length of the runs; the labels use
// the font of the content folder `contentDir`.
bool DrawBalanceChart(const std::vector<SeedReport>& reports, double seconds, const std::string& contentDir,
                      const std::string& pngPath, std::string* error);

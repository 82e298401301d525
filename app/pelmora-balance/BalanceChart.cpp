#include "app/pelmora-balance/BalanceChart.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/pelmora-balance/BalanceSummary.h"
#include "app/pelmora-balance/ChartCanvas.h"

namespace {

constexpr const char* fontFile = "fonts/DejaVuSans-Bold.ttf";  // under the content folder
constexpr ChartColor white{255, 255, 255}, ink{40, 40, 48}, grid{225, 228, 235}, faint{120, 124, 135};
constexpr ChartColor seedColors[] = {{31, 119, 180}, {255, 127, 14}, {44, 160, 44}, {214, 39, 40}, {148, 103, 189},
                                     {140, 86, 75},  {227, 119, 194}, {127, 127, 127}, {188, 189, 34}, {23, 190, 207}};
constexpr int width = 1600, left = 100, right = 1370;
constexpr int moneyTop = 60, moneyBottom = 500, incomeTop = 550, incomeHeight = 240, stripTop = incomeTop + incomeHeight + 50;
constexpr int stripRow = 16, rankHeight = 260;
constexpr double incomeWindow = 300.0;  // the income line is averaged over this many seconds

// Tests for "upgrade" alone, so a kind that is not known here still gets the large marks.
bool IsMajor(const BalancePurchase& p) { return p.kind != "upgrade"; }

// Colours repeat after ten seeds: the seed at index 12 shares the colour of index 2.
ChartColor SeedColor(size_t i) { return seedColors[i % std::size(seedColors)]; }

ChartColor KindColor(const std::string& kind) {
  if (kind == "land") return {46, 160, 67};
  if (kind == "building") return {160, 82, 45};
  if (kind == "bridge") return {230, 120, 0};
  if (kind == "style") return {150, 60, 200};
  return {30, 100, 220};  // upgrade
}

// Maps game time to x. The clamp keeps late or negative times inside the plot, and `seconds` must
// be above zero. In a run of 10800 s, t = 2700 gives 100 + 1270 * 0.25 = 417.5.
struct Frame {
  double seconds;
  double TimeX(double t) const { return left + (right - left) * std::clamp(t / seconds, 0.0, 1.0); }
};

// Tick spacing that gives about eight labels whatever the run's length.
double TickSeconds(double seconds) {
  // Takes the first step that cuts the run into at most 12 intervals. For 10800 s, 600 would give
  // 18, so 900 is chosen with exactly 12.
  for (double step : {60.0, 120.0, 300.0, 600.0, 900.0, 1800.0, 3600.0, 7200.0, 14400.0, 43200.0})
    if (seconds / step <= 12.0) return step;
  return 86400.0;
}

std::string AbbreviatedAmount(double v) {
  if (v >= 1e6) return fmt::format("{:g}M", v / 1e6);
  if (v >= 1e3) return fmt::format("{:g}K", v / 1e3);
  return fmt::format("{:g}", v);
}

// Splits the power into a unit and a remainder: 5 gives unit 1 and 10^2, so "$100K". Past T the
// unit stays and the number grows, so 16 gives "$10000T".
std::string MoneyLabel(int power) {
  static const char* units[] = {"", "K", "M", "B", "T"};
  const int unit = std::min(power / 3, 4);
  return fmt::format("${}{}", static_cast<long long>(std::pow(10.0, power - unit * 3)), units[unit]);
}

void TimeAxis(ChartCanvas& c, const Frame& f, int top, int bottom, bool labels) {
  const double step = TickSeconds(f.seconds);
  // The small tolerance keeps the last tick when the length is a hair under a whole number of
  // steps.
  for (double t = 0.0; t <= f.seconds + 1e-6; t += step) {
    const float x = static_cast<float>(f.TimeX(t));
    c.Line(x, static_cast<float>(top), x, static_cast<float>(bottom), grid);
    if (labels) c.Text(x, static_cast<float>(bottom + 18), FormatTime(t), 13, faint, 0.5f);
  }
}

// Where the drawn money line passes at time t: between the samples around it, in pixels.
template <class Y>
float MoneyLineY(const SeedReport& r, double t, Y y) {
  // Samples must be in rising time order. The share is applied to pixels and not to money, because
  // the panel joins the samples with straight lines on a log scale; interpolating the money would
  // put dots off the line. Between samples at 10 and 20 s, t = 13 lies 0.3 of the way from y0 to
  // y1. A time before the first sample clamps to that sample's height.
  const auto& s = r.samples;
  if (s.empty()) return y(0.0);
  for (size_t k = 1; k < s.size(); ++k) {
    if (s[k].time < t) continue;
    const double share = std::clamp((t - s[k - 1].time) / (s[k].time - s[k - 1].time), 0.0, 1.0);
    const float y0 = y(static_cast<double>(s[k - 1].money)), y1 = y(static_cast<double>(s[k].money));
    return y0 + (y1 - y0) * static_cast<float>(share);
  }
  // Reached with a single sample or with a time past the last one; the nearest end's height is
  // used.
  return y(static_cast<double>(t < s.front().time ? s.front().money : s.back().money));
}

void MoneyPanel(ChartCanvas& c, const std::vector<SeedReport>& reports, const Frame& f) {
  long long most = 10;
  for (const SeedReport& r : reports)
    for (const BalanceSample& s : r.samples) most = std::max(most, s.money);
  // The number of powers of ten the axis spans. Adding 1 lets money 0 map to 0 instead of minus
  // infinity. A highest value of 999 gives exactly 3, so it touches the top of the panel.
  const int powers = std::max(1, static_cast<int>(std::ceil(std::log10(static_cast<double>(most) + 1.0))));
  auto y = [&](double money) {
    return static_cast<float>(moneyBottom - (moneyBottom - moneyTop) * std::log10(std::max(money, 0.0) + 1.0) / powers);
  };
  TimeAxis(c, f, moneyTop, moneyBottom, true);
  for (int p = 0; p <= powers; ++p) {
    // Subtracting 1 cancels the + 1 inside y, which spaces the grid lines evenly, one per power.
    c.Line(left, y(std::pow(10.0, p) - 1.0), right, y(std::pow(10.0, p) - 1.0), grid);
    c.Text(left - 8, y(std::pow(10.0, p) - 1.0) + 5, MoneyLabel(p), 13, faint, 1.0f);
  }
  c.Text(left, moneyTop - 12, "Money (log scale), a dot at each purchase", 16, ink);
  for (size_t i = 0; i < reports.size(); ++i) {
    const SeedReport& r = reports[i];
    for (size_t k = 1; k < r.samples.size(); ++k)
      c.Line(static_cast<float>(f.TimeX(r.samples[k - 1].time)), y(static_cast<double>(r.samples[k - 1].money)),
             static_cast<float>(f.TimeX(r.samples[k].time)), y(static_cast<double>(r.samples[k].money)), SeedColor(i), 1.3f,
             0.7f);
  }
  // Upgrades are many and small; land, buildings, bridges and styles go on top, larger.
  for (bool major : {false, true})
    for (const SeedReport& r : reports)
      for (const BalancePurchase& p : r.purchases) {
        // The outer loop makes two passes over all seeds, so no seed's upgrade dot can cover
        // another seed's larger mark.
        if (IsMajor(p) != major) continue;
        const float x = static_cast<float>(f.TimeX(p.time)), py = MoneyLineY(r, p.time, y);
        // A slightly larger white dot underneath leaves a ring that sets the mark off from the
        // lines.
        c.Dot(x, py, major ? 5.5f : 2.4f, white);
        c.Dot(x, py, major ? 4.2f : 1.6f, KindColor(p.kind));
      }
}

// Money earned per minute over the last few minutes, at sample `k`.
double SmoothedIncome(const std::vector<BalanceSample>& s, size_t k) {
  size_t back = k;
  while (back > 0 && s[k].time - s[back - 1].time <= incomeWindow + 1e-6) --back;
  if (back == k) return static_cast<double>(s[k].income);
  return static_cast<double>(s[k].earned - s[back].earned) / ((s[k].time - s[back].time) / 60.0);
}

void IncomePanel(ChartCanvas& c, const std::vector<SeedReport>& reports, const Frame& f) {
  const int bottom = incomeTop + incomeHeight;
  std::vector<std::vector<double>> lines;
  double most = 10.0;
  for (const SeedReport& r : reports) {
    lines.emplace_back();
    for (size_t k = 0; k < r.samples.size(); ++k) lines.back().push_back(SmoothedIncome(r.samples, k));
    for (double v : lines.back()) most = std::max(most, v);
  }
  const double step = std::pow(10.0, std::floor(std::log10(most / 2.0)));
  const double top = std::ceil(most / step) * step;
  auto y = [&](double v) { return static_cast<float>(bottom - incomeHeight * std::clamp(v / top, 0.0, 1.0)); };
  TimeAxis(c, f, incomeTop, bottom, true);
  for (double v = 0.0; v <= top + 1e-9; v += step * std::max(1.0, std::ceil(top / step / 6.0))) {
    c.Line(left, y(v), right, y(v), grid);
    c.Text(left - 8, y(v) + 5, "$" + AbbreviatedAmount(v), 13, faint, 1.0f);
  }
  c.Text(left, incomeTop - 12, "Income per minute (money earned over the last 5 minutes, spending not subtracted)", 16, ink);
  for (size_t i = 0; i < reports.size(); ++i) {
    const auto& s = reports[i].samples;
    for (size_t k = 1; k < s.size(); ++k)
      c.Line(static_cast<float>(f.TimeX(s[k - 1].time)), y(lines[i][k - 1]), static_cast<float>(f.TimeX(s[k].time)),
             y(lines[i][k]), SeedColor(i), 1.3f, 0.8f);
  }
}

void PurchaseStrip(ChartCanvas& c, const std::vector<SeedReport>& reports, const Frame& f) {
  c.Text(left, stripTop - 8, "Purchases per seed: long ticks land, buildings, bridges, styles; short ticks upgrades", 16, ink);
  for (size_t i = 0; i < reports.size(); ++i) {
    const int top = stripTop + static_cast<int>(i) * stripRow;
    c.Box(left, top + 2, right, top + stripRow - 2, {246, 247, 250});
    c.Text(left - 8, static_cast<float>(top + 12), fmt::format("seed {}", reports[i].seed), 12, SeedColor(i), 1.0f);
  }
  // Drawn after the row backgrounds, which would cover the grid lines, and before the purchase
  // ticks.
  TimeAxis(c, f, stripTop, stripTop + static_cast<int>(reports.size()) * stripRow, false);
  for (size_t i = 0; i < reports.size(); ++i) {
    const int top = stripTop + static_cast<int>(i) * stripRow;
    for (bool major : {false, true})
      for (const BalancePurchase& p : reports[i].purchases) {
        if (IsMajor(p) != major) continue;
        // The inset shortens the tick at both ends: in a 16 pixel row a major tick is 14 pixels
        // long and an upgrade tick 6.
        const float x = static_cast<float>(f.TimeX(p.time)), inset = major ? 1.0f : 5.0f;
        c.Line(x, top + inset, x, top + stripRow - inset, KindColor(p.kind), major ? 3.0f : 1.2f);
      }
  }
}

void RankPanel(ChartCanvas& c, const std::vector<SeedReport>& reports, const Frame& f, int top) {
  const int bottom = top + rankHeight;
  // Starting at 2 keeps most - 1 in y from being zero when no seed leaves rank 1.
  int most = 2;
  for (const SeedReport& r : reports)
    for (const BalanceSample& s : r.samples) most = std::max(most, s.rank);
  auto y = [&](double rank) { return static_cast<float>(bottom - (bottom - top) * (rank - 1.0) / (most - 1.0)); };
  TimeAxis(c, f, top, bottom, true);
  // Integer division thins the labels for high ranks: with most = 30 the step is 3, giving 1, 4, 7
  // and so on up to 28.
  const int step = std::max(1, (most - 1) / 8);
  for (int rank = 1; rank <= most; rank += step) {
    c.Line(left, y(rank), right, y(rank), grid);
    c.Text(left - 8, y(rank) + 5, std::to_string(rank), 13, faint, 1.0f);
  }
  c.Text(left, static_cast<float>(top - 12), "Rank", 16, ink);
  for (size_t i = 0; i < reports.size(); ++i) {
    const auto& s = reports[i].samples;
    for (size_t k = 1; k < s.size(); ++k) {
      const float x0 = static_cast<float>(f.TimeX(s[k - 1].time)), x1 = static_cast<float>(f.TimeX(s[k].time));
      const float offset = static_cast<float>(i) * 1.5f;  // seeds on the same rank stay apart
      // Rank is drawn as steps: level at the old rank until the next sample, then a vertical jump
      // if it changed. A sloping line would suggest ranks in between.
      c.Line(x0, y(s[k - 1].rank) - offset, x1, y(s[k - 1].rank) - offset, SeedColor(i), 1.6f);
      if (s[k].rank != s[k - 1].rank) c.Line(x1, y(s[k - 1].rank) - offset, x1, y(s[k].rank) - offset, SeedColor(i), 1.6f);
    }
  }
}

void Legend(ChartCanvas& c, const std::vector<SeedReport>& reports) {
  float y = moneyTop + 10;
  // Lists at most 30 seeds, 20 pixels apart; the kinds follow directly below the last one listed.
  for (size_t i = 0; i < reports.size() && i < 30; ++i, y += 20) {
    c.Line(right + 30, y - 4, right + 60, y - 4, SeedColor(i), 3.0f);
    c.Text(right + 68, y, fmt::format("seed {}", reports[i].seed), 14, ink);
  }
  y += 20;
  for (const char* kind : {"land", "building", "bridge", "upgrade", "style"}) {
    c.Dot(right + 45, y - 5, 5.0f, KindColor(kind));
    c.Text(right + 68, y, kind, 14, ink);
    y += 20;
  }
}

}  // namespace

bool DrawBalanceChart(const std::vector<SeedReport>& reports, double seconds, const std::string& contentDir,
                      const std::string& pngPath, std::string* error) {
  const int stripBottom = stripTop + static_cast<int>(reports.size()) * stripRow;
  const int rankTop = stripBottom + 70;
  ChartCanvas c(width, rankTop + rankHeight + 50, white);
  c.LoadFont(contentDir + "/" + fontFile);
  const Frame f{std::max(seconds, 1.0)};
  c.Text(left, 30, fmt::format("{} seeds, {} of game time each", reports.size(), FormatTime(seconds)), 20, ink);
  MoneyPanel(c, reports, f);
  IncomePanel(c, reports, f);
  PurchaseStrip(c, reports, f);
  RankPanel(c, reports, f, rankTop);
  Legend(c, reports);
  return c.WritePng(pngPath, error);
}

/*
 * Converts a tick count with a kind to and from its 64-bit form, calendar fields, system clock
 * instants and ISO text. Civil is the meeting point: ToIso and ToTimePoint take the ticks apart
 * with ToCivil, while FromTimePoint and ParseIso fill a Civil and leave its range checks to
 * FromCivil. Day counts are computed here, but time zone and daylight rules come from the C
 * library, so the instant of a local time depends on the zone the process runs in.
 */
#include "engine/nrbf/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace nrbf {
namespace {

constexpr uint64_t ticksMask = 0x3FFFFFFFFFFFFFFFULL;
// 1969 years of 365 days plus 477 leap days (492 - 19 + 4).
constexpr int64_t daysFrom0001To1970 = 719162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last: 2024-02-29 belongs to year 2023
  // here.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months run from March as 0, and 153 days per five months gives their starts: 6 May has month
  // 2, so 61 + 6 - 1 = 66.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  // Subtracting 146096 from a negative count makes the division round down, so doe stays within 0
  // to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The lookup needs a month from 1 to 12, which FromCivil checks before it calls.
  return month == 2 && leap ? 29 : days[month - 1];
}

bool SameWallClock(const std::tm& a, const std::tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
         a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// .NET marks a local time ambiguous-DST when it is daylight time and the same wall clock
// comes round again in standard time once the clocks go back.
bool IsAmbiguousDst(const std::tm& local, std::time_t instant) {
  if (local.tm_isdst <= 0) return false;
  // The same fields are read again as standard time. For 01:30 in a repeated hour that is another
  // instant which also reads back as 01:30; a midsummer noon reads back as 13:00 daylight time, so
  // it is not ambiguous.
  std::tm standard = local;
  standard.tm_isdst = 0;
  const std::time_t other = std::mktime(&standard);
  if (other == static_cast<std::time_t>(-1) || other == instant) return false;
  std::tm check{};
  if (!localtime_r(&other, &check)) return false;
  return check.tm_isdst == 0 && SameWallClock(check, local);
}

bool ParseDigits(std::string_view text, size_t at, size_t count, int& out) {
  if (at + count > text.size()) return false;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  out = value;
  return true;
}

}  // namespace

DateTime DateTime::AddDays(int days) const {
  // The days are limited before multiplying, since a large int times ticksPerDay overflows 64
  // bits. The limit, 3652059, spans the whole range, so AddTicks still stops at the end.
  constexpr int64_t maxDays = maxTicks / ticksPerDay + 1;
  return AddTicks(std::clamp<int64_t>(days, -maxDays, maxDays) * ticksPerDay);
}

DateTime DateTime::FromBinaryRaw(uint64_t raw) {
  return {static_cast<int64_t>(raw & ticksMask), static_cast<Kind>(raw >> 62)};
}

uint64_t DateTime::ToBinaryRaw() const {
  return (static_cast<uint64_t>(ticks) & ticksMask) | (static_cast<uint64_t>(kind) << 62);
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point instant) {
  using namespace std::chrono;
  const auto since = duration_cast<nanoseconds>(instant.time_since_epoch()).count();
  int64_t seconds = since / 1'000'000'000;
  int64_t nanos = since % 1'000'000'000;
  // Division truncates toward zero, so before 1970 the remainder is negative: half a second before
  // gives 0 and -500,000,000, corrected to -1 and 500,000,000.
  if (nanos < 0) {
    nanos += 1'000'000'000;
    seconds -= 1;
  }
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  // A leap second reported as 60 is folded into 59, since FromCivil refuses 60.
  Civil civil{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
              local.tm_sec == 60 ? 59 : local.tm_sec, static_cast<int32_t>(nanos / 100)};
  const Kind kind = IsAmbiguousDst(local, t) ? Kind::localAmbiguousDst : Kind::local;
  return FromCivil(civil, kind).value_or(DateTime{});
}

DateTime DateTime::Now() { return clock ? clock() : FromTimePoint(std::chrono::system_clock::now()); }

std::optional<std::chrono::system_clock::time_point> DateTime::ToTimePoint() const {
  const Civil c = ToCivil();
  std::tm fields{};
  fields.tm_year = c.year - 1900;
  fields.tm_mon = c.month - 1;
  fields.tm_mday = c.day;
  fields.tm_hour = c.hour;
  fields.tm_min = c.minute;
  fields.tm_sec = c.second;
  std::time_t seconds;
  if (kind == Kind::utc) {
    seconds = timegm(&fields);
  } else {
    // In the repeated hour a plain local time is the second pass (standard time), as in .NET.
    std::tm standard = fields;
    // Standard time is tried first and kept only if it reads back unchanged. A summer time comes
    // back shifted by the daylight offset, fails the comparison and goes to the branch below.
    standard.tm_isdst = 0;
    const std::time_t asStandard = std::mktime(&standard);
    std::tm check{};
    if (kind != Kind::localAmbiguousDst && asStandard != static_cast<std::time_t>(-1) &&
        localtime_r(&asStandard, &check) && check.tm_isdst == 0 && SameWallClock(check, fields)) {
      seconds = asStandard;
    } else {
      // 1 picks the first pass of the repeated hour; -1 lets the C library decide whether daylight
      // time applies.
      fields.tm_isdst = kind == Kind::localAmbiguousDst ? 1 : -1;
      seconds = std::mktime(&fields);
      if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    }
  }
  using namespace std::chrono;
  return system_clock::time_point(duration_cast<system_clock::duration>(
      std::chrono::seconds(seconds) + nanoseconds(static_cast<int64_t>(c.fraction) * 100)));
}

DateTime DateTime::AddTicks(int64_t delta) const {
  int64_t result = ticks;
  // Delta is compared with the room left rather than added first, so the sum cannot overflow.
  if (delta > 0) result = delta > maxTicks - ticks ? maxTicks : ticks + delta;
  else if (delta < 0) result = delta < -ticks ? 0 : ticks + delta;
  return {result, kind};
}

DateTime::Civil DateTime::ToCivil() const {
  Civil c;
  const int64_t days = ticks / ticksPerDay;
  int64_t rest = ticks % ticksPerDay;
  CivilFromDays(days - daysFrom0001To1970, c.year, c.month, c.day);
  // The fraction has to be taken before rest is cut to whole seconds; 25689 seconds then splits
  // into 07:08:09.
  c.fraction = static_cast<int32_t>(rest % ticksPerSecond);
  rest /= ticksPerSecond;
  c.second = static_cast<int>(rest % 60);
  c.minute = static_cast<int>(rest / 60 % 60);
  c.hour = static_cast<int>(rest / 3600);
  return c;
}

std::optional<DateTime> DateTime::FromCivil(const Civil& c, Kind kind) {
  if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12) return std::nullopt;
  if (c.day < 1 || c.day > DaysInMonth(c.year, c.month)) return std::nullopt;
  if (c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 || c.second < 0 || c.second > 59) return std::nullopt;
  if (c.fraction < 0 || c.fraction >= ticksPerSecond) return std::nullopt;
  const int64_t days = DaysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) +
                       daysFrom0001To1970;
  // With the checks above passed, the result lies within 0 to maxTicks.
  const int64_t seconds = days * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
  return DateTime{seconds * ticksPerSecond + c.fraction, kind};
}

std::string DateTime::ToIso() const {
  const Civil c = ToCivil();
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07d", c.year, c.month, c.day, c.hour, c.minute,
                c.second, static_cast<int>(c.fraction));
  std::string out(text);
  if (kind == Kind::utc) out += 'Z';
  else if (kind == Kind::unspecified) out += 'U';
  else if (kind == Kind::localAmbiguousDst) out += 'A';
  return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  Kind kind = Kind::local;
  if (!text.empty()) {
    const char last = text.back();
    if (last == 'Z') kind = Kind::utc;
    else if (last == 'U') kind = Kind::unspecified;
    else if (last == 'A') kind = Kind::localAmbiguousDst;
    if (kind != Kind::local) text.remove_suffix(1);
  }
  Civil c;
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  if (!ParseDigits(text, 0, 4, c.year) || !ParseDigits(text, 5, 2, c.month) || !ParseDigits(text, 8, 2, c.day) ||
      !ParseDigits(text, 11, 2, c.hour) || !ParseDigits(text, 14, 2, c.minute) || !ParseDigits(text, 17, 2, c.second))
    return std::nullopt;
  if (text.size() > 19) {
    // A bare trailing point gives 0 digits and is refused.
    const size_t digits = text.size() - 20;
    if (text[19] != '.' || digits < 1 || digits > 7) return std::nullopt;
    int fraction = 0;
    if (!ParseDigits(text, 20, digits, fraction)) return std::nullopt;
    // Pads to whole ticks: ".5" becomes 5000000 and ".123" becomes 1230000.
    for (size_t i = digits; i < 7; ++i) fraction *= 10;
    c.fraction = fraction;
  }
  return FromCivil(c, kind);
}

}  // namespace nrbf

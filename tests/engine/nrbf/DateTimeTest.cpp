/*
 * Checks that a raw 64-bit date, its civil fields, its ISO text and a system clock time point all
 * convert into one another without losing a tick. The raw form keeps 100 ns ticks in the low 62
 * bits and the kind in the top two. Tests that depend on a zone first create a ZoneScope, which
 * changes TZ for the whole process and puts it back on leaving.
 */
#include "engine/nrbf/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using nrbf::DateTime;

// Sets TZ for one test; POSIX rules, so no time zone database is needed.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid after the environment changes.
    if (const char* old = std::getenv("TZ")) saved = old, hadOld = true;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneScope() {
    if (hadOld) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string saved;
  bool hadOld = false;
};

std::chrono::system_clock::time_point Unix(int64_t seconds, int64_t nanos = 0) {
  // The cast is needed where the system clock ticks more coarsely than nanoseconds; without it the
  // conversion would not compile there.
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanos)));
}

TEST(DateTime, DecodesTheSampleDate) {
  const DateTime d = DateTime::FromBinaryRaw(0x88DC6D9B48F65730ULL);
  EXPECT_EQ(d.kind, DateTime::Kind::local);
  const DateTime::Civil c = d.ToCivil();
  EXPECT_EQ(c.year, 2024);
  EXPECT_EQ(c.month, 5);
  EXPECT_EQ(c.day, 6);
  EXPECT_EQ(c.hour, 7);
  EXPECT_EQ(c.minute, 8);
  EXPECT_EQ(c.second, 9);
  // The fraction counts ticks of 100 ns, so 1230000 is 0.123 s.
  EXPECT_EQ(c.fraction, 1230000);
  EXPECT_EQ(d.ToIso(), "2024-05-06T07:08:09.1230000");
  EXPECT_EQ(d.ToBinaryRaw(), 0x88DC6D9B48F65730ULL);
}

TEST(DateTime, IsoTextRoundTripsEveryTick) {
  // The leading hex digits 8, 4, 0 and C set the top two bits to 10, 01, 00 and 11, so every kind
  // pattern goes through the text once; the last value adds the largest tick count.
  for (uint64_t raw : {0x88DC6D9B48F65731ULL, 0x4000000000000001ULL, 0x0000000000000000ULL, 0xC8DC6D9B48F65730ULL,
                       static_cast<uint64_t>(DateTime::maxTicks) | 0x8000000000000000ULL}) {
    const DateTime d = DateTime::FromBinaryRaw(raw);
    auto back = DateTime::ParseIso(d.ToIso());
    ASSERT_TRUE(back) << d.ToIso();
    EXPECT_EQ(back->ToBinaryRaw(), raw) << d.ToIso();
  }
  EXPECT_EQ(DateTime::FromBinaryRaw(0).ToIso(), "0001-01-01T00:00:00.0000000U");
}

TEST(DateTime, ParseIsoAcceptsShortFractionsAndRefusesNonsense) {
  EXPECT_EQ(DateTime::ParseIso("2024-05-06T07:08:09.123")->ToBinaryRaw(), 0x88DC6D9B48F65730ULL);
  EXPECT_EQ(DateTime::ParseIso("2024-05-06T07:08:09")->ToCivil().fraction, 0);
  for (const char* bad : {"", "2024-05-06", "2024-13-01T00:00:00", "2023-02-29T00:00:00", "2024-05-06T24:00:00",
                          "2024-05-06T07:08:09.", "2024-05-06T07:08:09.12345678", "2024-05-06 07:08:09",
                          "0000-01-01T00:00:00", "2024-05-06T07:08:09X"})
    EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
}

TEST(DateTime, LocalTimeIsWallClockTicksInTheCurrentZone) {
  ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // 2024-05-06 05:08:09.123 UTC is 07:08:09.123 in Berlin summer time.
  const DateTime d = DateTime::FromTimePoint(Unix(1714972089, 123000000));
  EXPECT_EQ(d.ToBinaryRaw(), 0x88DC6D9B48F65730ULL);
  auto back = d.ToTimePoint();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, Unix(1714972089, 123000000));
}

TEST(DateTime, MarksTheFirstPassOfTheRepeatedHourAsAmbiguous) {
  ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // 2024-10-27: clocks go from 03:00 CEST back to 02:00 CET. 00:30 UTC is 02:30 CEST.
  const DateTime first = DateTime::FromTimePoint(Unix(1729989000));
  const DateTime second = DateTime::FromTimePoint(Unix(1729989000 + 3600));
  EXPECT_EQ(first.kind, DateTime::Kind::localAmbiguousDst);
  EXPECT_EQ(second.kind, DateTime::Kind::local);
  // Both instants show 02:30 on the wall clock, so their ticks agree and the kind alone tells the
  // way back to UTC which hour is meant.
  EXPECT_EQ(first.ticks, second.ticks);
  EXPECT_EQ(*first.ToTimePoint(), Unix(1729989000));
  EXPECT_EQ(*second.ToTimePoint(), Unix(1729989000 + 3600));
}

TEST(DateTime, NowIsLocalAndComparesByTicks) {
  const DateTime now = DateTime::Now();
  EXPECT_TRUE(now.IsLocal());
  EXPECT_LT(now.AddDays(-10), now);
  EXPECT_EQ(now.AddDays(-10).ticks, now.ticks - 10 * DateTime::ticksPerDay);
  DateTime utc = now;
  utc.kind = DateTime::Kind::utc;
  EXPECT_EQ(utc, now);  // kinds are not compared
  // A default DateTime has zero ticks, and going back a day from there stops at zero instead of
  // wrapping.
  EXPECT_EQ(DateTime{}.AddDays(-1).ticks, 0);
}

}  // namespace

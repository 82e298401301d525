#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nrbf {

// .NET's DateTime as the format stores it: 100 ns ticks since 0001-01-01 00:00 and a
// 2-bit kind. A local time holds local wall-clock ticks, independent of the time zone
// that later reads it. Comparisons look at the ticks only, as .NET's do.
struct DateTime {
  enum class Kind : uint8_t {
    unspecified = 0,
    utc = 1,
    local = 2,
    localAmbiguousDst = 3,  // local, in the first pass of the repeated hour at a clock change
  };

  static constexpr int64_t ticksPerSecond = 10'000'000;
  static constexpr int64_t ticksPerDay = 86'400 * ticksPerSecond;
  static constexpr int64_t maxTicks = 3155378975999999999LL;  // 9999-12-31 23:59:59.9999999

  int64_t ticks = 0;  // 0 is DateTime.MinValue
  Kind kind = Kind::unspecified;

  // The 8 bytes of the format: ticks in the low 62 bits, the kind above them.
  static DateTime FromBinaryRaw(uint64_t raw);
  uint64_t ToBinaryRaw() const;
  bool IsLocal() const { return kind == Kind::local || kind == Kind::localAmbiguousDst; }

  // The local wall-clock time of an instant, kind local (localAmbiguousDst when .NET would say so).
  static DateTime FromTimePoint(std::chrono::system_clock::time_point instant);
  static DateTime Now();  // DateTime.Now, or what `clock` says when it is set
  // Stands in for the system clock (a recorded session's replay dates its saves as the
  // recording did). Null: the system clock.
  static inline DateTime (*clock)() = nullptr;
  // The instant a local or UTC time stands for; unspecified counts as local. Nothing
  // for times the C library cannot place.
  std::optional<std::chrono::system_clock::time_point> ToTimePoint() const;

  DateTime AddTicks(int64_t delta) const;  // clamped to [0, maxTicks]
  DateTime AddDays(int days) const;

  // Calendar fields (proleptic Gregorian), fraction in ticks 0..9999999.
  struct Civil {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int32_t fraction = 0;
  };
  Civil ToCivil() const;
  static std::optional<DateTime> FromCivil(const Civil& civil, Kind kind);

  // "2024-05-06T07:08:09.1230000": the wall-clock fields with seven fractional digits,
  // followed by "Z" for UTC and "U" for unspecified; the ambiguous local kind gets "A".
  // Local times carry no suffix. ParseIso accepts 0 to 7 fractional digits.
  std::string ToIso() const;
  static std::optional<DateTime> ParseIso(std::string_view text);

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }
  bool SameRaw(const DateTime& other) const { return ToBinaryRaw() == other.ToBinaryRaw(); }
};

}  // namespace nrbf

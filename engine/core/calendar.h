#pragma once
// Wall calendar (local date and time). Injectable: the daily gift and the video intervals depend on it.
#include <cstdint>
#include <string>

namespace eng {

struct DateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  // Seconds since 0001-01-01 00:00:00 (proleptic Gregorian); handy for differences and comparisons.
  std::int64_t toSeconds() const;
  static DateTime fromSeconds(std::int64_t s);
  std::int64_t dayNumber() const;  // days since 0001-01-01
  DateTime addSeconds(std::int64_t s) const { return fromSeconds(toSeconds() + s); }
  DateTime date() const { return {year, month, day, 0, 0, 0}; }
  bool valid() const;
  auto operator<=>(const DateTime& o) const { return toSeconds() <=> o.toSeconds(); }
  bool operator==(const DateTime& o) const { return toSeconds() == o.toSeconds(); }

  // US-English general pattern: "1/1/2000 12:00:00 AM".
  std::string toUsString() const;
  // Parses the pattern above; returns false (and leaves out untouched) when the text does not parse.
  static bool parseUsString(const std::string& text, DateTime& out);
};

class Calendar {
 public:
  virtual ~Calendar() = default;
  virtual DateTime now() const = 0;
};

class SystemCalendar final : public Calendar {
 public:
  DateTime now() const override;
};

class FixedCalendar final : public Calendar {
 public:
  explicit FixedCalendar(DateTime t = {}) : t_(t) {}
  DateTime now() const override { return t_; }
  void set(DateTime t) { t_ = t; }
  void advance(std::int64_t seconds) { t_ = t_.addSeconds(seconds); }
 private:
  DateTime t_;
};

}  // namespace eng

/*
 * Converts between calendar fields and a count of days or seconds since 0001-01-01, and between
 * those fields and US-style text. Seconds go through one pair of day conversions that must stay
 * exact inverses; both start their year on 1 March, so the leap day comes last in it. Parsing
 * checks the fields before it hands out a date, while the arithmetic checks nothing.
 */
#include "engine/core/calendar.h"

#include <cstdio>
#include <ctime>

namespace eng {
namespace {

// Days from 0001-01-01 for a proleptic Gregorian date.
std::int64_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // March is month 0 here, so 1 January gives (153 * 10 + 2) / 5 = 306; for 0001-01-01 the
  // function then returns 306 - 719468 + 719162 = 0.
  const unsigned doy = unsigned((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719162 = days from 0001-01-01 to 1970-01-01; the formula above counts from 1970-01-01 minus 719468.
  return era * 146097 + std::int64_t(doe) - 719468 + 719162;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468 - 719162;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t yy = std::int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yy + (m <= 2));
}

int daysInMonth(int y, int m) {
  static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return k[m - 1];
}

}  // namespace

// The month is tested before daysInMonth runs, since that indexes its table with m - 1.
bool DateTime::valid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) &&
         hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

std::int64_t DateTime::dayNumber() const { return daysFromCivil(year, month, day); }

std::int64_t DateTime::toSeconds() const {
  return dayNumber() * 86400 + std::int64_t(hour) * 3600 + minute * 60 + second;
}

DateTime DateTime::fromSeconds(std::int64_t s) {
  std::int64_t days = s / 86400, rem = s % 86400;
  // Division truncates toward zero, so a negative count borrows a day: -1 becomes day -1 with
  // 86399 seconds left, which is 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  DateTime t;
  civilFromDays(days, t.year, t.month, t.day);
  t.hour = int(rem / 3600);
  t.minute = int(rem / 60 % 60);
  t.second = int(rem % 60);
  return t;
}

std::string DateTime::toUsString() const {
  int h12 = hour % 12;
  if (h12 == 0) h12 = 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", month, day, year, h12, minute, second,
                hour < 12 ? "AM" : "PM");
  return buf;
}

bool DateTime::parseUsString(const std::string& text, DateTime& out) {
  int mo, d, y, h, mi, s, n = 0;
  char ampm[3] = {0, 0, 0};
  if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2[AaPp]%*[Mm]%n", &mo, &d, &y, &h, &mi, &s, ampm, &n) != 7)
    return false;
  // n is set only once the M has matched and stays 0 otherwise, so this rejects a missing M as
  // well as trailing text.
  if (n != int(text.size())) return false;
  if (h < 1 || h > 12) return false;
  const bool pm = ampm[0] == 'P' || ampm[0] == 'p';
  // 12 AM becomes hour 0 and 12 PM hour 12.
  DateTime t{y, mo, d, (h % 12) + (pm ? 12 : 0), mi, s};
  if (!t.valid()) return false;
  out = t;
  return true;
}

DateTime SystemCalendar::now() const {
  std::time_t t = std::time(nullptr);
  std::tm lt{};
  localtime_r(&t, &lt);
  return {lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec};
}

}  // namespace eng

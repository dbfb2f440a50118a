#pragma once

#include <optional>
#include <string>

namespace engine {

// A wall-clock date and time without a time zone, as the player's device shows it.
// Arithmetic treats every day as 86400 seconds (no DST, no leap seconds).
// Valid values have year 1..9999 and fields inside their calendar ranges.
struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..days in month
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59

    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;

    bool IsValid() const;
    LocalDateTime AddDays(long long days) const;
    LocalDateTime AddSeconds(long long seconds) const;
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    // Midnight of the same day.
    LocalDateTime StartOfDay() const;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 when month is out of range

// Signed differences `to - from`.
long long SecondsBetween(const LocalDateTime& from, const LocalDateTime& to);
// Whole 24-hour periods elapsed, truncated toward zero (23:00 -> 01:00 next day is 0).
// For calendar days compare the StartOfDay() of both values.
long long WholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to);

// Invariant general text "MM/dd/yyyy HH:mm:ss", e.g. "12/22/2026 23:05:09".
std::string FormatGeneral(const LocalDateTime& value);
// "yyyy-MM-ddTHH:mm:ss", e.g. "2026-12-22T23:05:09".
std::string FormatIso(const LocalDateTime& value);

// Reads "MM/dd/yyyy HH:mm:ss", "M/d/yyyy H:mm:ss" or "yyyy-MM-dd HH:mm:ss".
// Anything else (extra spaces, missing fields, out-of-range fields such as month 13
// or Feb 30) gives nullopt.
std::optional<LocalDateTime> ParseGeneral(const std::string& text);

}  // namespace engine

/*
 * Does calendar arithmetic, formatting and parsing for local date-times without any time zone.
 * Arithmetic goes through a count of seconds from 1970-01-01, where each day has 86400 seconds,
 * and comes back through the inverse conversion. Parsing tries two layouts and then checks the
 * result with IsValid, while arithmetic and formatting do not validate their input.
 */
#include "engine/platform/DateTime.h"

#include <cstdio>

namespace engine {
namespace {

constexpr long long kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Rounds down for negative years too, so yoe stays within 0..399. One era of 400 years has
    // 146097 days.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Five months from March on hold 153 days, which gives the day of the year without a table.
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 = 0.
    const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil. For z = 0, era is 4, doe 135080, yoe 369, doy 306 and mp 10, which
// gives day 1, month 1 and, after the step back from March-based years, 1970.
void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// C++ division rounds toward zero, but times before 1970 need rounding down. Second -1 must fall
// on day -1, leaving 86399, which is 23:59:59 on 1969-12-31.
long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

long long ToEpochSeconds(const LocalDateTime& v) {
    return DaysFromCivil(v.year, v.month, v.day) * kSecondsPerDay + v.hour * 3600LL + v.minute * 60LL +
           v.second;
}

LocalDateTime FromEpochSeconds(long long s) {
    const long long days = FloorDiv(s, kSecondsPerDay);
    const long long rest = s - days * kSecondsPerDay;
    LocalDateTime v;
    CivilFromDays(days, v.year, v.month, v.day);
    v.hour = static_cast<int>(rest / 3600);
    v.minute = static_cast<int>(rest % 3600 / 60);
    v.second = static_cast<int>(rest % 60);
    return v;
}

// Reads minDigits..maxDigits decimal digits at text[pos].
bool ReadNumber(const std::string& text, size_t& pos, int minDigits, int maxDigits, int& out) {
    int value = 0;
    int count = 0;
    while (pos < text.size() && count < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    if (count < minDigits) return false;
    out = value;
    return true;
}

bool Expect(const std::string& text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// Time part "H:mm:ss" (hour one or two digits) or "HH:mm:ss" ending the text.
bool ReadTime(const std::string& text, size_t& pos, int hourMinDigits, LocalDateTime& v) {
    // The text must end right after the seconds, so trailing characters make the parse fail.
    return ReadNumber(text, pos, hourMinDigits, 2, v.hour) && Expect(text, pos, ':') &&
           ReadNumber(text, pos, 2, 2, v.minute) && Expect(text, pos, ':') &&
           ReadNumber(text, pos, 2, 2, v.second) && pos == text.size();
}

std::optional<LocalDateTime> ParseUs(const std::string& text) {
    LocalDateTime v;
    size_t pos = 0;
    const bool ok = ReadNumber(text, pos, 1, 2, v.month) && Expect(text, pos, '/') &&
                    ReadNumber(text, pos, 1, 2, v.day) && Expect(text, pos, '/') &&
                    ReadNumber(text, pos, 4, 4, v.year) && Expect(text, pos, ' ') && ReadTime(text, pos, 1, v);
    if (!ok) return std::nullopt;
    return v;
}

// Expects a space between date and time, so the 'T' form written by FormatIso is not read here.
std::optional<LocalDateTime> ParseIso(const std::string& text) {
    LocalDateTime v;
    size_t pos = 0;
    const bool ok = ReadNumber(text, pos, 4, 4, v.year) && Expect(text, pos, '-') &&
                    ReadNumber(text, pos, 2, 2, v.month) && Expect(text, pos, '-') &&
                    ReadNumber(text, pos, 2, 2, v.day) && Expect(text, pos, ' ') && ReadTime(text, pos, 2, v);
    if (!ok) return std::nullopt;
    return v;
}

}  // namespace

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The result 0 also makes IsValid fail for a bad month, since no day can be both at least 1
    // and at most 0.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool LocalDateTime::IsValid() const {
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

LocalDateTime LocalDateTime::AddDays(long long days) const { return AddSeconds(days * kSecondsPerDay); }

// Carries across minutes, days, months and years by itself. The result is not checked against the
// year range in IsValid.
LocalDateTime LocalDateTime::AddSeconds(long long seconds) const {
    return FromEpochSeconds(ToEpochSeconds(*this) + seconds);
}

int LocalDateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    const long long days = DaysFromCivil(year, month, day);
    // Sunday is 0, so Thursday is 4. Adding 7 keeps the sum positive for dates before 1970: day -1
    // gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

LocalDateTime LocalDateTime::StartOfDay() const { return LocalDateTime{year, month, day, 0, 0, 0}; }

long long SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return ToEpochSeconds(to) - ToEpochSeconds(from);
}

// Counts full 24-hour spans, not midnights: 23:00 to 01:00 the next day is 0. Rounds toward zero,
// so -36 hours gives -1.
long long WholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return SecondsBetween(from, to) / kSecondsPerDay;
}

std::string FormatGeneral(const LocalDateTime& v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", v.month, v.day, v.year, v.hour, v.minute,
                  v.second);
    return buf;
}

std::string FormatIso(const LocalDateTime& v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", v.year, v.month, v.day, v.hour, v.minute,
                  v.second);
    return buf;
}

// The layouts cannot be confused, as one needs '/' after at most two digits and the other four
// digits and '-'. A well-formed but impossible date such as 02/30/2024 is rejected by IsValid.
std::optional<LocalDateTime> ParseGeneral(const std::string& text) {
    std::optional<LocalDateTime> v = ParseUs(text);
    if (!v) v = ParseIso(text);
    if (!v || !v->IsValid()) return std::nullopt;
    return v;
}

}  // namespace engine

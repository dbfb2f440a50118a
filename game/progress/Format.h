#pragma once
#include <string>

// The game's text formats, in one place.
namespace Format {

// "0.0" and "F1": one decimal, exact ties rounded to even (0.25 -> "0.2", 0.35f -> "0.3" since
// the float lies below 0.35).
std::string F1(double value);
// "{0}" of an int.
std::string General(int value);
// "{0}" of a float: the shortest text that reads back as the same float (12.5 -> "12.5", 30 -> "30").
std::string General(float value);
// "N2": two decimals with thousands separators ("1,234.50").
std::string N2(double value);
// "{0}:{1}" labels.
std::string Pair(const std::string& a, const std::string& b);
// Money amounts: one decimal place, exact ties to even, in double precision (12.25 -> 12.2).
double RoundMoney(double value);

}  // namespace Format

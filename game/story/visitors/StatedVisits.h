#pragma once
#include <vector>

class DayLogic;
class Visitor;

// Stated visits: a free-day visitor whose character's day-to-come key names today comes ahead of
// the random draw. A story character keeps its day; the visitor then comes on a later free day.
namespace StatedVisits {

// Whether a story event opens the day "days": the first four days, or a character of the day
// loop's schedule due that day.
bool StoryClaims(const DayLogic* dayLogic, int days);

// The visitor stated for today that can come (the first in the list), or null. Every other
// visitor stated for today (one that cannot come yet, or any when the story claims the day) is put
// off to tomorrow.
Visitor* Pick(const std::vector<Visitor*>& visitors, int days, bool storyDay);

}  // namespace StatedVisits

#pragma once
#include <vector>

class DayLogic;
class NPCGiveQuest;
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

// The story character who comes on the day "days" (the first of the schedule due that day, as the
// day loop takes it) when it is one of `sharing`, whose short visit leaves room for a stated
// visitor to drop in after it; else null.
NPCGiveQuest* SharedHost(const DayLogic* dayLogic, int days, const std::vector<NPCGiveQuest*>& sharing);

}  // namespace StatedVisits

/*
 * Works out from the day number and the day loop's schedule who has a claim on a day. StoryClaims
 * and SharedHost just look; Pick also rewrites the stated day of the visitors it passes over.
 */
#include "game/story/visitors/StatedVisits.h"

#include <algorithm>

#include "game/day/DayLogic.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/visitors/Visitor.h"

namespace StatedVisits {

bool StoryClaims(const DayLogic* dayLogic, int days) {
    if (days < 5) return true;
    if (!dayLogic) return false;
    return std::any_of(dayLogic->Npcquest.begin(), dayLogic->Npcquest.end(),
                       [days](const NPCGiveQuest* npc) { return npc && npc->DayToCome() == days; });
}

Visitor* Pick(const std::vector<Visitor*>& visitors, int days, bool storyDay) {
    Visitor* picked = nullptr;
    std::vector<const Visitor*> seen;
    for (Visitor* v : visitors) {
        // A visitor listed twice is handled once; its second entry would otherwise put off the
        // visit just picked.
        if (!v || std::find(seen.begin(), seen.end(), v) != seen.end()) continue;
        seen.push_back(v);
        if (v->StatedDay() != days) continue;
        if (!picked && !storyDay && v->CanCome()) picked = v;
        else v->NextDayComing(1);
    }
    return picked;
}

NPCGiveQuest* SharedHost(const DayLogic* dayLogic, int days, const std::vector<NPCGiveQuest*>& sharing) {
    if (days < 5 || !dayLogic) return nullptr;
    for (NPCGiveQuest* npc : dayLogic->Npcquest) {
        if (!npc || npc->DayToCome() != days) continue;
        // The first character due decides, sharing or not; a later one who shares does not become
        // the host.
        return std::find(sharing.begin(), sharing.end(), npc) != sharing.end() ? npc : nullptr;
    }
    return nullptr;
}

}  // namespace StatedVisits

/*
 * Runs a bandit's visit on top of Customer. IEComeToShop brings it in, marks the day as having a
 * bandit customer and greets; SetPhrase later speaks the outcome. Both take a line from paired
 * Russian and English arrays, keep it in tmp and type it out. The visit needs DayLogic, whose
 * shared flags it changes.
 */
#include "game/story/firstdays/Bandit.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/dialogue/LocalisedText.h"
#include "game/story/quests/Quests.h"

namespace {

// A phrase of the current language at an index drawn over `drawn`; empty when that language's
// array is shorter.
std::string PickAt(const std::vector<std::string>& ru, const std::vector<std::string>& en, const std::vector<std::string>& drawn) {
    // Leaves before the draw, since an empty array has no index to offer.
    if (drawn.empty()) return {};
    const std::size_t k = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(drawn.size())));
    const auto& list = LocalisedText::Pick(ru, en);
    // If three lines were drawn over but the current language has two, index 2 gives empty text
    // instead of a read past the end.
    return k < list.size() ? list[k] : std::string();
}

}  // namespace

const char* Bandit::NameOf(::BanditName name) {
    switch (name) {
        case ::BanditName::Peper: return "Peper";
        case ::BanditName::Wolf: return "Wolf";
        case ::BanditName::Bush: return "Bush";
    }
    // Reached only by a value outside the three enumerators.
    return "";
}

void Bandit::Awake() { Customer::Awake(); }

engine::Routine Bandit::IEComeToShop(float RandomSpawnTime) {
    if (!DayLogic) {
        engine::LogError(std::string("Bandit ") + NameOf(BanditName) + ": no day controller to come to");
        co_return;
    }
    SetFaceID(1);
    SetBodyGravity(-DayLogic->CustomerSpeed);
    // Waits a third of the given time, so 6 means 2 seconds. The day's flags are untouched until
    // the wait is over.
    co_await engine::WaitSeconds{RandomSpawnTime / 3};
    MoodFloat = 40;
    DayLogic->HasClient = true;
    // Runs with HasClient already set but before BanditCustomer is; keep this order, as code run
    // by the spawn can see both flags.
    DayLogic->SpawnCandie();
    DayLogic->BanditCustomer = true;
    // With the stored "Vase" at 1, Bush's visit passes to KillBush and ends without a greeting.
    // The other bandits greet as usual.
    if (SaveStore::GetInt("Vase") == 1 && BanditName == ::BanditName::Bush) {
        if (DayLogic->Quests) DayLogic->Quests->KillBush();
        co_return;
    }
    SetHello();
}

void Bandit::SetHello() {
    // The index is drawn over the current language's own list, so a greeting is found whenever
    // that list has one.
    const auto& greetings = LocalisedText::Pick(StartRU, StartEN);
    tmp = PickAt(StartRU, StartEN, greetings);
    // Ends earlier typing before the new line starts. It may also stop the arrival routine that
    // called SetHello, so do not count on code placed after that call.
    StopAllRoutines();
    TextTyping(tmp, false);
}

// 1 speaks a Fail line with face 2, 0 a Steal line with face 0. Any other value keeps the face and
// types the line already in tmp again.
void Bandit::SetPhrase(int DoneID) {
    StopAllRoutines();
    if (DoneID == 1) {
        SetFaceID(2);
        // The index is drawn over the English array in either language, so a shorter Russian array
        // can yield an empty line.
        tmp = PickAt(FailRU, FailEN, FailEN);
    } else if (DoneID == 0) {
        SetFaceID(0);
        tmp = PickAt(StealRU, StealEN, StealEN);
    }
    // An inactive bandit still gets its face and tmp updated, but types nothing.
    if (gameObject().activeInHierarchy()) TextTyping(tmp, false);
}

void Bandit::Bind(engine::ClassBinder<Bandit>& b) {
    engine::DefineEnum<::BanditName>({{"Peper", ::BanditName::Peper}, {"Wolf", ::BanditName::Wolf}, {"Bush", ::BanditName::Bush}});
    b.base<Customer>();
    b.field("BanditName", &Bandit::BanditName);
    b.field("tmp", &Bandit::tmp);
    b.field("StartRU", &Bandit::StartRU);
    b.field("StartEN", &Bandit::StartEN);
    b.field("StealRU", &Bandit::StealRU);
    b.field("StealEN", &Bandit::StealEN);
    b.field("FailRU", &Bandit::FailRU);
    b.field("FailEN", &Bandit::FailEN);
    // Equal lengths matter twice: an outcome index drawn over English must exist in Russian, and
    // LocalisedText remembers only arrays of the same size.
    b.validate([](const Bandit& t, engine::ValidationReport& r) {
        if (t.StartRU.size() != t.StartEN.size()) r.Add("StartEN", "must have as many greetings as StartRU");
        if (t.StealRU.size() != t.StealEN.size()) r.Add("StealEN", "must have as many phrases as StealRU");
        if (t.FailRU.size() != t.FailEN.size()) r.Add("FailEN", "must have as many phrases as FailRU");
    });
}
ENGINE_REGISTER_COMPONENT(Bandit);

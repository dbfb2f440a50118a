/*
 * Counts the news the player records and feeds news givers into the stream of customers.
 * AddNewsGivers hooks customer arrivals; WriteNews counts news from the current customer and hands
 * over to UpdateNumberOfNews, which refreshes the label and closes the quest at kNewsNeeded. The
 * counts live in SaveStore, so Awake can restore the label from them.
 */
#include "game/story/interviews/JournalistNews.h"

#include "engine/core/Registry.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/presentation/NotesHub.h"
#include "game/progress/SaveStore.h"
#include "game/settings/SwitchLanguge.h"
#include "game/story/firstdays/Bandit.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/OneQuestArc.h"

void JournalistNews::Awake() { UpdateLabel(); }

void JournalistNews::AddNewsGivers() {
    if (_subscribed || !_dayLogic) return;
    _subscribed = true;
    auto life = lifeToken();
    _dayLogic->CustomerArrived += [this, life] {
        // _frequency and the number of givers are both divisors below, so zero has to be turned
        // away here.
        if (life.expired() || _frequency <= 0 || _NewsGivers.empty() || !_dayLogic) return;
        const int n = SaveStore::Add(_dayLogic->AmountClients, SaveStore::GetInt("TotalClients"));
        // With _frequency 4, totals of 4, 8 and 12 clients pass this test.
        if (n % _frequency != 0) return;
        const int count = static_cast<int>(_NewsGivers.size());
        const int index = SaveStore::GetInt("NewsGiverIndex");
        // The stored index keeps growing and is wrapped here: with 3 givers, index 4 picks entry
        // 1.
        _dayLogic->SetNextCustomer(_NewsGivers[static_cast<std::size_t>(((index % count) + count) % count)]);
        SaveStore::SetInt("NewsGiverIndex", SaveStore::Add(index, 1));
    };
}

void JournalistNews::WriteNews() {
    Customer* c = _dayLogic ? _dayLogic->CurrentCustomer() : nullptr;
    // A Bandit is turned away even when IsNews is true.
    if (!c || !c->IsNews() || dynamic_cast<Bandit*>(c)) return;
    c->SaidNews(true);
    c->SetHello();
    SaveStore::SetInt("RecordedNews", SaveStore::Add(SaveStore::GetInt("RecordedNews"), 1));
    UpdateNumberOfNews();
}

void JournalistNews::UpdateNumberOfNews() {
    UpdateLabel();
    // Equality closes the quest at the fifth piece and not again at the sixth. On day 6 the
    // character is booked for day 7, while note 3 is given 8.
    if (SaveStore::GetInt("RecordedNews") != kNewsNeeded) return;
    if (_journalistArc) _journalistArc->DoneQuest(0);
    if (_npcFinishQuest) _npcFinishQuest->NextDayComing(1);
    NotesHub::SetNote(3, SaveStore::Add(SaveStore::GetInt("Days"), 2));
}

void JournalistNews::UpdateLabel() {
    if (!cl) return;
    const std::string n = std::to_string(SaveStore::GetInt("RecordedNews"));
    // The 5 is written into both strings and has to change together with kNewsNeeded.
    cl->EnglishVer = "Collected <b>" + n + "</b> of 5 news";
    cl->RussianVer = "Собрано <b>" + n + "</b> из 5 новостей ";
    cl->Check();
}

void JournalistNews::Bind(engine::ClassBinder<JournalistNews>& b) {
    b.field("_dayLogic", &JournalistNews::_dayLogic);
    b.field("_journalistArc", &JournalistNews::_journalistArc);
    b.field("_npcFinishQuest", &JournalistNews::_npcFinishQuest);
    b.field("_NewsGivers", &JournalistNews::_NewsGivers);
    b.field("_frequency", &JournalistNews::_frequency);
    b.field("cl", &JournalistNews::cl);
    b.method("AddNewsGivers", &JournalistNews::AddNewsGivers);
    b.method("WriteNews", &JournalistNews::WriteNews);
    b.method("UpdateNumberOfNews", &JournalistNews::UpdateNumberOfNews);
    b.validate([](const JournalistNews& j, engine::ValidationReport& r) {
        if (!j._dayLogic) r.Add("_dayLogic", "is not set");
        if (!j._npcFinishQuest) r.Add("_npcFinishQuest", "is not set");
        if (!j._NewsGivers.empty() && j._frequency <= 0) r.Add("_frequency", "must be above 0");
    });
}
ENGINE_REGISTER_COMPONENT(JournalistNews);

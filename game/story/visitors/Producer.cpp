/*
 * Runs a visit in which the current producer speaks, asks a yes/no question and takes a yes as a
 * rewarded video. The store int "CurrentProducer" is the index into both ProducersContainer and
 * _answers; the reward handler moves it on, so a refusal or a video closed early leaves the same
 * producer in turn. Ask opens the panel, Update keeps the yes button in step with the video, and a
 * refusal, an early close or a reward reaches scene data through Fire.
 */
#include "game/story/visitors/Producer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/services/AdReports.h"
#include "game/services/Advertisment.h"
#include "game/services/RewardedAds.h"
#include "game/story/quests/NPCGiveQuest.h"

namespace {
constexpr const char* kPlacement = "producer";
}

void ProducerAnswers::Bind(engine::ClassBinder<ProducerAnswers>& b) { b.field("AnswersActions", &ProducerAnswers::AnswersActions); }
ENGINE_REGISTER_TYPE(ProducerAnswers);

int Producer::CurrentProducerId() const { return SaveStore::GetInt("CurrentProducer"); }

// Null when the stored index lies outside the list, as it does after the last producer's video:
// with 3 producers, index 3 gives null.
NPCGiveQuest* Producer::CurrentProducer() const {
    const int id = CurrentProducerId();
    if (id < 0 || id >= static_cast<int>(ProducersContainer.size())) return nullptr;
    return ProducersContainer[id];
}

bool Producer::CanCome() const { return CurrentProducerId() < static_cast<int>(ProducersContainer.size()); }

void Producer::OnSubscribe() {
    NPCGiveQuest* p = CurrentProducer();
    if (!p) {
        // Nobody left to come: the day opens as with the empty visitor.
        if (_dayLogic) _dayLogic->StartDay();
        return;
    }
    if (p->NPC) p->NPC->SetActive(true);
    p->NextPhrase();
}

// Readiness is polled while the answers are open, because it can change after Ask; a missing ad
// service counts as not ready.
void Producer::Update() {
    if (StartChecking && YesButton) {
        Advertisment* ads = Advertisment::Instance();
        YesButton->interactable(ads && ads->IsRewardedReady());
    }
}

void Producer::Ask() {
    if (Answers) Answers->SetActive(true);
    StartChecking = true;
    if (NPCGiveQuest* p = CurrentProducer(); p && p->Buble) p->Buble->interactable(false);
    // Checks at once, so the yes button does not keep a stale state until the next update.
    Update();
}

// Undoes Ask: polling stops, the panel hides and the bubble takes taps again. It finds the bubble
// through the stored index, so it must run before that index changes.
void Producer::CloseAnswers() {
    StartChecking = false;
    if (Answers) Answers->SetActive(false);
    if (NPCGiveQuest* p = CurrentProducer(); p && p->Buble) p->Buble->interactable(true);
}

void Producer::AnswerYes() { ShowRewardedVideo(); }

void Producer::AnswerNo() {
    CloseAnswers();
    Fire(0);
}

// Looks up the current producer's events; a producer without an entry, or an entry too short for
// the action, does nothing. With two events listed, action 2 is silently skipped.
void Producer::Fire(int action) {
    const int id = CurrentProducerId();
    if (id < 0 || id >= static_cast<int>(_answers.size())) return;
    auto& actions = _answers[id].AnswersActions;
    if (action < static_cast<int>(actions.size())) actions[action].Invoke();
}

void Producer::ShowRewardedVideo() {
    Advertisment* ads = Advertisment::Instance();
    // With no rewarded ad to show, the player is told and the answers stay open, since
    // CloseAnswers is not called here.
    if (!ads || !ads->RewardedAd) {
        Tell(FailedText.Get(), false);
        return;
    }
    RewardedAds& rewarded = *ads->RewardedAd;
    // The availability report depends on IsReady at this moment, so it is built here, before the
    // video is shown.
    rewarded.SetAnalyticsData(AdReports::Params(kPlacement, rewarded.IsReady() ? "success" : "not_available"),
                              AdReports::Params(kPlacement, "start"), AdReports::Params(kPlacement, "clicked"),
                              AdReports::Params(kPlacement, "canceled"), AdReports::Params(kPlacement, "watched"));
    // The handlers are held by the ad object and may run after this component is gone, so each one
    // checks the token before it touches a member.
    auto life = lifeToken();
    rewarded.OnDismissed += [this, life] {
        if (life.expired()) return;
        CloseAnswers();
        Tell(ClosedText.Get(), false);
        Fire(1);
    };
    rewarded.OnReciveReward += [this, life] {
        if (life.expired()) return;
        CloseAnswers();
        Fire(2);
        // The index moves on after CloseAnswers and Fire, which both look the producer up by it.
        // Moved earlier, it would enable the next producer's bubble and invoke the next one's
        // event: from index 0, entry 2 of _answers[0] fires first and then 1 is stored.
        SaveStore::SetInt("CurrentProducer", SaveStore::Add(SaveStore::GetInt("CurrentProducer"), 1));
        ResetDaysToCome();
    };
    // No outcome: the answers stay, and yes waits for the next video.
    rewarded.OnShowFailed += [this, life] {
        if (!life.expired()) Tell(FailedText.Get(), false);
    };
    // Shown last, so the handlers are already attached if an outcome arrives during the call.
    rewarded.Show();
}

// Goes through the whole list, not just the current producer, and passes -1, which equals no day
// number from 0 up.
void Producer::ResetDaysToCome() {
    for (NPCGiveQuest* p : ProducersContainer)
        if (p) p->DayToCome(-1);
}

void Producer::UnlockItem(const std::string& PPID) { SaveStore::SetInt(PPID, 1); }

void Producer::Congratulate(int id) {
    // The id must fit both lists because both texts are read before the language is chosen: with 3
    // English and 2 Russian lines, id 2 is logged and dropped.
    if (id < 0 || id >= static_cast<int>(CongratulationsEN.size()) || id >= static_cast<int>(CongratulationsRU.size())) {
        engine::LogError("Producer: no congratulation " + std::to_string(id));
        return;
    }
    Tell(LocalisedText::Pick(CongratulationsRU[id], CongratulationsEN[id]), true);
}

void Producer::Tell(const std::string& text, bool good) {
    if (_dayLogic) _dayLogic->PurchaseTextAnimation(text, good);
}

void Producer::Bind(engine::ClassBinder<Producer>& b) {
    BindVisitor(b);
    b.field("ProducersContainer", &Producer::ProducersContainer);
    b.field("YesButton", &Producer::YesButton);
    b.field("CongratulationsEN", &Producer::CongratulationsEN);
    b.field("CongratulationsRU", &Producer::CongratulationsRU);
    b.field("StartChecking", &Producer::StartChecking);
    b.field("Answers", &Producer::Answers);
    b.field("_answers", &Producer::_answers);
    b.field("ClosedText", &Producer::ClosedText);
    b.field("FailedText", &Producer::FailedText);
    b.method("SetStartChecking", &Producer::SetStartChecking);
    b.method("Ask", &Producer::Ask);
    b.method("AnswerYes", &Producer::AnswerYes);
    b.method("AnswerNo", &Producer::AnswerNo);
    b.method("ShowRewardedVideo", &Producer::ShowRewardedVideo);
    b.method("ResetDaysToCome", &Producer::ResetDaysToCome);
    b.method("UnlockItem", &Producer::UnlockItem);
    b.method("Congratulate", &Producer::Congratulate);
    b.validate([](const Producer& p, engine::ValidationReport& r) {
        if (p.ProducersContainer.empty()) r.Add("ProducersContainer", "is empty");
        if (p.CongratulationsEN.size() != p.CongratulationsRU.size()) r.Add("CongratulationsRU", "differs in length from CongratulationsEN");
        // One index serves both lists, so a shorter _answers would leave the later producers
        // without events.
        if (p._answers.size() != p.ProducersContainer.size()) r.Add("_answers", "needs one entry per producer");
    });
}
ENGINE_REGISTER_COMPONENT(Producer);

#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/GameObject.h"
#include "game/story/dialogue/LocalisedText.h"
#include "game/story/visitors/Visitor.h"

namespace engine {
class Button;
}
class NPCGiveQuest;

// What a producer's answers lead to: entry 0 the player's "no", 1 the video closed before its
// reward, 2 the video watched.
struct ProducerAnswers {
    std::vector<engine::BoundEvent> AnswersActions;
    static void Bind(engine::ClassBinder<ProducerAnswers>& b);
};

// The free-day visitor whose offer the player accepts by watching a rewarded video. Producers
// come in order; the next one comes only after a watched video.
class Producer : public Visitor {
public:
    std::vector<NPCGiveQuest*> ProducersContainer;
    engine::Button* YesButton = nullptr;
    std::vector<std::string> CongratulationsEN;
    std::vector<std::string> CongratulationsRU;
    bool StartChecking = false;

    // The yes/no panel, and each producer's outcomes (parallel to ProducersContainer).
    engine::GameObject* Answers = nullptr;
    std::vector<ProducerAnswers> _answers;
    LocalisedText ClosedText{"Видео закрыто раньше конца: сделка не состоялась.", "The video was closed early: no deal."};
    LocalisedText FailedText{"Видео не показалось: попробуйте ещё раз.", "The video could not be shown: try again."};

    bool CanCome() const override;
    void OnSubscribe() override;
    std::string StatedDayKey() const override { return "CurrentProducerDay"; }

    int CurrentProducerId() const;
    NPCGiveQuest* CurrentProducer() const;

    // Shows the answers; the yes button follows the video's readiness; the bubble waits.
    void Ask();
    void AnswerYes();
    void AnswerNo();
    void ShowRewardedVideo();
    void ResetDaysToCome();
    void UnlockItem(const std::string& PPID);
    void Congratulate(int id);
    void SetStartChecking(bool value) { StartChecking = value; }

    void Update() override;
    static void Bind(engine::ClassBinder<Producer>& b);

private:
    void Fire(int action);
    void CloseAnswers();
    void Tell(const std::string& text, bool good);
};

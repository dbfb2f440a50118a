#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Text;
class Typewriter;
}  // namespace engine
class DayLogic;

// A story character: comes on its scheduled day, says its phrases one per bubble click, fires
// the phrase effects bound in the scene data, may start and finish a quest, and leaves.
class NPCGiveQuest : public engine::Component {
public:
    std::string ID;
    std::vector<std::string> TextRU;
    std::vector<std::string> TextEN;
    int EffectPhraseID = 0;
    int EffectPhraseID1 = 0;
    int EffectPhraseID2 = 0;
    engine::BoundEvent effect;
    engine::BoundEvent effect1;
    engine::BoundEvent effect2;
    engine::BoundEvent OnQuestActive;
    ::DayLogic* DayLogic = nullptr;
    engine::Button* Buble = nullptr;
    engine::Text* text = nullptr;
    engine::Typewriter* _textAnimatorPlayer = nullptr;
    engine::GameObject* NPC = nullptr;
    bool isTyping = false;

    int I() const { return _i; }
    void I(int value) { _i = value; }
    int LastIndex() const { return _lastIndex; }
    void LastIndex(int value) { _lastIndex = value; }

    // The store int under ID followed by "dtc": the day on which the character comes.
    int DayToCome() const;
    void DayToCome(int day);
    // The quest key (the store int named by ID) is 1.
    bool isQuestStarted() const;

    virtual void NextPhrase();
    void NextPhrase(int StartPhrase);
    void StartQuest();
    void FinishQuest();
    void NextDayComing(int Amount);
    void Hide();
    void ReplaceText(const std::vector<std::string>& textRu, const std::vector<std::string>& textEn);
    void SetLastIndex();
    void TextTyping(const std::string& phrase);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Bind(engine::ClassBinder<NPCGiveQuest>& b);

protected:
    engine::Routine Leaving(float wait);
    engine::Routine Hiding(float wait);
    // The bubble's click says the next phrase; the typewriter keeps isTyping (once).
    void Listen();
    // Shows the bubble and types phrase I of the current language.
    void SayCurrent();
    void SetBodyGravity(float scale);
    float Speed() const;
    void Report(const char* event) const;

    int _i = 0;
    int _lastIndex = -1;
    bool one = false;
    engine::Typewriter* _subscribed = nullptr;
    std::weak_ptr<void> _subscribedLife;
    std::uint64_t _startedToken = 0, _shownToken = 0;
};

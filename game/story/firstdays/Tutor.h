#pragma once
#include <array>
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

// The first day's lesson: two tutors talk in two alternating bubbles, let the player balance a
// test sweet with one 500 g weight, hand over the real weights, check a second weighing and leave.
class Tutor : public engine::Component {
public:
    std::vector<std::string> TextRU;
    std::vector<std::string> TextEN;
    engine::GameObject* gr500 = nullptr;
    engine::GameObject* Weights = nullptr;
    engine::GameObject* Fake = nullptr;
    engine::GameObject* buble1 = nullptr;
    engine::GameObject* buble2 = nullptr;
    engine::GameObject* TestCandy = nullptr;
    int i = 0;
    ::DayLogic* DayLogic = nullptr;
    engine::GameObject* Confirm = nullptr;
    engine::GameObject* TutorBtn = nullptr;
    engine::GameObject* Dark = nullptr;
    engine::Button* babka = nullptr;
    engine::Button* ded = nullptr;
    engine::BoundEvent _tutorialEnded;

    // The label of a bubble: the Text on the bubble or its first one below it.
    static engine::Text* LabelOf(engine::GameObject* bubble);

    void NextPhrase();
    void TutorClick();
    void TextTyping(const std::string& phrase, engine::Text* label);

    void OnEnable() override;
    void Update() override;
    static void Bind(engine::ClassBinder<Tutor>& b);

private:
    engine::Routine FirstExerciseDone();
    engine::Routine Leave();
    const std::string& Phrase(int row) const;
    // Ends the typing of both bubbles at once.
    void FinishTyping();
    // The spawn point of the scales model chosen by "SelectedScales".
    engine::Transform* SpawnPoint() const;
    void PutTestCandy();
    void PutBigTestCandy();

    std::vector<std::array<std::string, 2>> Text;
    engine::Text* text1 = nullptr;
    engine::Text* text2 = nullptr;
    bool isTyping = false;
    engine::Typewriter* currentTextAnimatorPlayer = nullptr;
    bool once = true;
    bool _started = false;
};

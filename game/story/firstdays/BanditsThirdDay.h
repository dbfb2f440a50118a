#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Text;
class Typewriter;
}  // namespace engine
class DayLogic;

// The three bandits' first visit on day 3: fifteen rows of talk shared by Pepper, Wolf and
// Flower, a sweet handed over on the scales after row 9, then they leave and the day starts.
class BanditsThirdDay : public engine::Component {
public:
    engine::Text* PepperText = nullptr;
    engine::Text* WolfText = nullptr;
    engine::Text* FlowerText = nullptr;
    engine::Button* PepperBuble = nullptr;
    engine::Button* WolfBuble = nullptr;
    engine::Button* FlowerBuble = nullptr;
    std::vector<std::string> PepperPhrases;
    std::vector<std::string> PepperPhrasesEN;
    std::vector<std::string> WolfPhrases;
    std::vector<std::string> WolfPhrasesEN;
    std::vector<std::string> FlowerPhrases;
    std::vector<std::string> FlowerPhrasesEN;
    ::DayLogic* DayLogic = nullptr;
    int Language = 0;

    int Row() const { return i; }

    void NextPhrase();
    void OnlyOneBubble(const std::string& BanditName);
    void TextTyping(const std::string& phrase, engine::Text* label);
    void Remove();

    void Awake() override;
    static void Bind(engine::ClassBinder<BanditsThirdDay>& b);

private:
    engine::Routine Leave();

    int i = 0;
    bool isTyping = false;
    engine::Typewriter* currentTextAnimatorPlayer = nullptr;
};

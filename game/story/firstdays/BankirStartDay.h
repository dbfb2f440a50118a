#pragma once
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class SpriteRenderer;
class Text;
class Typewriter;
}  // namespace engine
class DayLogic;
class MainSystem;

// The banker who opens days 2 and 4: a speech with a yes/no question. Yes closes the shop and
// returns to the menu; no lets him finish, leave and start the day.
class BankirStartDay : public engine::Component {
public:
    std::vector<std::string> TextRU;
    std::vector<std::string> TextEN;
    engine::SpriteRenderer* Face = nullptr;
    std::vector<engine::Sprite*> Sprites;
    int i = 0;
    int QuestionPhrase = 6;
    int EndPhrase = 11;
    MainSystem* MS = nullptr;
    ::DayLogic* DayLogic = nullptr;
    engine::Button* Buble = nullptr;
    engine::GameObject* Answers = nullptr;
    engine::Text* text = nullptr;
    engine::GameObject* Bankir = nullptr;
    engine::BoundEvent _npcCome;

    void NextPhrase();
    void AnsYES();
    void AnsNO();
    void TextTyping(const std::string& phrase);

    void Awake() override;
    static void Bind(engine::ClassBinder<BankirStartDay>& b);

private:
    engine::Routine LeaveAfterPhrase();
    engine::Routine CloseShop();

    engine::Typewriter* _textAnimatorPlayer = nullptr;
    bool isTyping = false;
    bool one = false;
};

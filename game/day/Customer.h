#pragma once
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"

namespace engine {
class SpriteRenderer;
class Text;
class Typewriter;
}  // namespace engine
namespace NPC::Dialogue {
class ReplicasHub;
}
class DayLogic;

// An ordinary customer of the shop: walks to the counter, greets (or tells news), grows
// impatient while it waits, answers the result of the weighing and walks away.
class Customer : public engine::Component {
public:
    enum class Group { Man = 0, Woman = 1, Child = 2, Old = 3 };
    enum class Gender { Male = 0, Female = 1 };

    ::DayLogic* DayLogic = nullptr;
    engine::SpriteRenderer* Face = nullptr;
    engine::Text* text = nullptr;
    engine::GameObject* Bubble = nullptr;
    std::vector<engine::Sprite*> faces;
    bool _hasNews = false;
    float MoodFloat = 100;
    Group Groups = Group::Man;
    Gender Genders = Gender::Male;
    std::string PPID;

    bool IsNews() const { return _isNews; }
    bool TypingDone() const { return _typingDone; }
    int StateId() const { return _stateId; }
    // The store int PPID + "News" is 1 once this customer has told its news.
    bool SaidNews() const;
    void SaidNews(bool value);
    NPC::Dialogue::ReplicasHub* ReplicasHub() const { return _replicasHub; }

    // The arrival, run by the day controller once the object is shown.
    virtual engine::Routine IEComeToShop(float RandomSpawnTime);
    virtual void SetHello();
    // 0 success, 1 wrong weight, 2 waited too long, 3 waiting; anything else the empty text.
    virtual void SetPhrase(int DoneID);

    void SetFaceID(int id);
    void TextTyping(const std::string& phrase, bool isSayNews);
    // A phrase given by a quest; typed only while the customer is shown.
    void SayPhrase(const std::string& phrase);

    static constexpr engine::Color kNewsColor{0.15f, 0.68f, 0.38f, 1};

    void Awake() override;
    void Update() override;
    static void Bind(engine::ClassBinder<Customer>& b);

protected:
    void SetBodyGravity(float scale);
    engine::Typewriter* _textAnimatorPlayer = nullptr;
    NPC::Dialogue::ReplicasHub* _replicasHub = nullptr;
    bool _isNews = false;
    bool _typingDone = true;
    int _stateId = 0;
    engine::Color _defaultTextColor{0, 0, 0, 1};
};

/*
 * Runs a customer's visit: the arrival routine waits, counts the client, has the goods spawned and
 * greets, after which Update lowers MoodFloat and reacts as it passes fixed limits. Every phrase
 * goes through TextTyping, which clears _typingDone until the typewriter reports the text shown.
 * The face number in _stateId also serves as the mood step reached, so changing a face changes
 * what Update does next.
 */
#include "game/day/Customer.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/day/OrderWords.h"
#include "game/story/dialogue/ReplicasHub.h"
#include "game/story/quests/NPCGiveQuest.h"



// Customers with the same PPID share this flag.
bool Customer::SaidNews() const { return SaveStore::GetInt(PPID + "News") == 1; }
void Customer::SaidNews(bool value) { SaveStore::SetInt(PPID + "News", value ? 1 : 0); }

void Customer::Awake() {
    // References set in the scene win; only the empty ones are looked up.
    if (!Face) Face = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!_replicasHub) _replicasHub = gameObject().GetComponent<NPC::Dialogue::ReplicasHub>();
    if (text) {
        // Kept because news recolours the same text, and the next ordinary phrase needs the old
        // colour back.
        _defaultTextColor = text->color;
        if (!_textAnimatorPlayer) _textAnimatorPlayer = text->gameObject().GetComponent<engine::Typewriter>();
    }
    if (_textAnimatorPlayer) {
        // The handler captures this, so it checks the token first in case the typewriter outlives
        // the customer.
        auto life = lifeToken();
        _textAnimatorPlayer->textShown += [this, life] {
            if (!life.expired()) _typingDone = true;
        };
    }
}

void Customer::SetBodyGravity(float scale) {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>()) body->gravityScale(scale);
}

engine::Routine Customer::IEComeToShop(float RandomSpawnTime) {
    if (!DayLogic) {
        engine::LogError("Customer " + PPID + ": no day controller to come to");
        co_return;
    }
    SetFaceID(0);
    // The negated speed is a gravity scale, so a positive CustomerSpeed pushes the body against
    // gravity.
    SetBodyGravity(-DayLogic->CustomerSpeed);
    co_await engine::WaitSeconds{RandomSpawnTime / 3};
    DayLogic->AmountClients += 1;
    // Mood can fall during the walk too, so it is refilled before HasClient lets Update act on it.
    MoodFloat = 100;
    DayLogic->HasClient = true;
    DayLogic->SpawnCandie();
    // Last, because the greeting reads the client count and the current goods.
    SetHello();
}

void Customer::SetHello() {
    _isNews = false;
    NPCGiveQuest* journalist = DayLogic && !DayLogic->Npcquest.empty() ? DayLogic->Npcquest[0] : nullptr;
    // News needs the first quest in Npcquest started and this customer's news untold; it replaces
    // the greeting and the order.
    if (journalist && journalist->isQuestStarted() && !SaidNews() && _hasNews) {
        _isNews = true;
        TextTyping(_replicasHub ? _replicasHub->GetRandomNews() : std::string(), true);
        return;
    }
    std::string hello = _replicasHub ? _replicasHub->GetRandomStartReplica() : std::string();
    // The greeting says what is wanted: the goods on the plate, and to weigh them.
    const OrderWords* words = OrderWords::Instance();
    // An item number outside the pool, such as -1, leaves the greeting without an order.
    if (words && DayLogic && DayLogic->CurrentItemID() >= 0 && DayLogic->CurrentItemID() < static_cast<int>(DayLogic->AvailablePool.size()))
        if (const engine::GameObject* goods = DayLogic->AvailablePool[static_cast<std::size_t>(DayLogic->CurrentItemID())])
            if (std::string order = words->Line(goods->name, DayLogic->AmountClients); !order.empty())
                hello = hello.empty() ? order : hello + "\n" + order;
    TextTyping(hello, false);
}

void Customer::SetPhrase(int DoneID) {
    // Happens even if the object is inactive and nothing gets said.
    StopAllRoutines();
    std::string phrase;
    if (_replicasHub) {
        switch (DoneID) {
            case 0: phrase = _replicasHub->GetRandomSuccessReplica(); break;
            case 1: phrase = _replicasHub->GetRandomFailWeightReplica(); break;
            case 2: phrase = _replicasHub->GetRandomFailTimeReplica(); break;
            case 3: phrase = _replicasHub->GetRandomWaitingReplica(); break;
            default: break;
        }
    }
    if (gameObject().activeInHierarchy()) TextTyping(phrase, false);
}

void Customer::SetFaceID(int id) {
    // The number is kept even when there is no such picture: with two faces, id 2 leaves the old
    // picture but sets the state to 2.
    if (Face && id >= 0 && id < static_cast<int>(faces.size())) Face->sprite = faces[id];
    _stateId = id;
}

void Customer::TextTyping(const std::string& phrase, bool isSayNews) {
    // Not done from here on; a text with nothing to type reports itself shown at once.
    _typingDone = false;
    if (!text) {
        _typingDone = true;
        return;
    }
    text->color = isSayNews ? kNewsColor : _defaultTextColor;
    // A bubble shows only with something in it, while its speaker is there; it is shown before
    // the text is set so that the text types.
    if (Bubble) Bubble->SetActive(!phrase.empty() && gameObject().activeInHierarchy());
    text->text(phrase);
    if (Bubble)
        if (auto* button = Bubble->GetComponent<engine::Button>()) button->interactable(false);
    // Without a running typewriter no textShown event would come, so the phrase counts as typed at
    // once.
    if (!_textAnimatorPlayer || !_textAnimatorPlayer->isActiveAndEnabled()) _typingDone = true;
}

void Customer::SayPhrase(const std::string& phrase) {
    if (gameObject().activeInHierarchy()) TextTyping(phrase, false);
}

void Customer::Update() {
    if (!DayLogic) return;
    // With a coefficient of 2, mood falls from 100 to 58 in 21 seconds, to 28 in 36 and to 0 in
    // 50. It stands still while isTutor is set.
    if (!DayLogic->isTutor) MoodFloat -= engine::Time::deltaTime() * DayLogic->CustomerWaitingCoef;
    Customer* atCounter = DayLogic->CurrentCustomer();
    // -1 matches neither mood step, so no face changes while nobody is at the counter.
    const int shown = atCounter ? atCounter->StateId() : -1;
    // Face 1 is due between 28 and 58, and only from state 0; the new state then keeps the phrase
    // from restarting every frame.
    if (MoodFloat < 58 && DayLogic->HasClient && MoodFloat > 28 && shown == 0) {
        SetFaceID(1);
        SetPhrase(3);
    } else if (MoodFloat <= 28 && shown == 1 && DayLogic->HasClient) {
        SetFaceID(2);
        SetPhrase(3);
    } else if (DayLogic->HasClient && MoodFloat < 0) {
        // Patience has run out, so the order is confirmed without the player.
        DayLogic->Confirm();
    }
}

void Customer::Bind(engine::ClassBinder<Customer>& b) {
    engine::DefineEnum<Group>({{"Man", Group::Man}, {"Woman", Group::Woman}, {"Child", Group::Child}, {"Old", Group::Old}});
    engine::DefineEnum<Gender>({{"Male", Gender::Male}, {"Female", Gender::Female}});
    b.field("DayLogic", &Customer::DayLogic);
    b.field("Face", &Customer::Face);
    b.field("text", &Customer::text);
    b.field("_textAnimatorPlayer", &Customer::_textAnimatorPlayer);
    b.field("Bubble", &Customer::Bubble);
    b.field("faces", &Customer::faces);
    b.field("_replicasHub", &Customer::_replicasHub);
    b.field("_hasNews", &Customer::_hasNews);
    b.field("MoodFloat", &Customer::MoodFloat);
    b.field("Groups", &Customer::Groups);
    b.field("Genders", &Customer::Genders);
    b.field("PPID", &Customer::PPID);
    b.method("SayPhrase", &Customer::SayPhrase);
    b.method("SetFaceID", &Customer::SetFaceID);
}
ENGINE_REGISTER_COMPONENT(Customer);

#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class DayLogic;
class JournalQuest;
class MainSystem;
class NPCGiveQuest;
class SpyCandie;

// The story operations of the shop day: the props that beat the bandits (hot sauce, police dog,
// vase), the police on the suspect, the spy candy, the bouquet, the closing of the shop, and a
// few store setters. Phrase effects and buttons of the scene call them; the props follow their
// store keys at every scene start.
class Quests : public engine::Component {
public:
    MainSystem* MS = nullptr;
    ::DayLogic* DayLogic = nullptr;
    JournalQuest* journalQuest = nullptr;
    float SuspectWeight = 1.25f;
    engine::GameObject* Buket = nullptr;
    NPCGiveQuest* MaybeBaby = nullptr;
    engine::GameObject* Vase = nullptr;
    ::SpyCandie* SpyCandie = nullptr;
    ::SpyCandie* HotSauce = nullptr;
    engine::GameObject* DogButton = nullptr;
    engine::GameObject* MentButton = nullptr;
    // Who comes when a bandit is beaten: 0 by the hot sauce, 1 by the dog, 2 by the vase.
    std::vector<NPCGiveQuest*> BanditsDie;
    NPCGiveQuest* SuspectArest = nullptr;
    int SuspectFrequacy = 7;
    engine::GameObject* ClosedShop = nullptr;
    std::string NewPaintRu;
    std::string NewPaintEn;

    void StartWar();
    // The player said yes to the banker: the shop closes and the game returns to the menu
    // without advancing "Days".
    void BankirAnsYes();
    void BankirAnsYes(float Delay);
    void SetVase(bool a);
    void SetBuket(bool a);
    // "key value": stores the int value under the key.
    void SetPPint(const std::string& PP_int);
    void PressMentButton();
    void MentDoneQuest();
    void TrySpy();
    void ActiveHotSauce();
    void DeActiveHotSauce();
    void AddHotSauce();
    void KillBush();
    void DogKillBandit();
    void GiftBuket();
    void BakToShoping(NPCGiveQuest* c);
    void GoDownBandit(engine::GameObject* g);
    void GoDownNPC(NPCGiveQuest* n);
    void CongratulateNewPaint();
    // After a beaten bandit's character has spoken: the shop takes the next customer.
    void ResumeAfterBandit(NPCGiveQuest* c);

    // Parses "key value" (one space, a whole int); false for anything else.
    static bool ParsePPint(const std::string& PP_int, std::string& key, int& value);

    void Start() override;
    static void Bind(engine::ClassBinder<Quests>& b);

private:
    engine::Routine bayyyyy();
    engine::Routine IEMentButton();
    engine::Routine mdq();
    engine::Routine ieBackToShoping(NPCGiveQuest* c);
    engine::Routine gd(engine::GameObject* g);
    engine::Routine gdnpc(NPCGiveQuest* n);
    engine::Routine ieResumeAfterBandit(NPCGiveQuest* c);
    void BeatBandit(int who, int note);
    void NextAfterStory(float spawnTime);
    void ShowConfirm(bool shown);
    float Speed() const;
};

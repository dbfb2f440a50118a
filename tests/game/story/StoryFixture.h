#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/game/day/DayFixture.h"

class NPCGiveQuest;
class Quests;

namespace storytest {

// A story character of a test scene: Story/<name> holds the NPCGiveQuest (or the type given),
// Story/<name>/Body its hidden body with a physics body, Canvas/Bubble<name> its bubble.
struct Character {
    std::string name;
    std::string id;
    std::vector<std::string> en;
    std::vector<std::string> ru;  // the English ones with " (ru)" when empty
    int effectPhraseID = -1, effectPhraseID1 = -1, effectPhraseID2 = -1;
    nlohmann::json effect = nlohmann::json::array();
    nlohmann::json effect1 = nlohmann::json::array();
    nlohmann::json effect2 = nlohmann::json::array();
    nlohmann::json onQuestActive = nlohmann::json::array();
    std::string type = "NPCGiveQuest";
    nlohmann::json extra = nlohmann::json::object();  // more fields of the component
};

// A bound call to the test log: StoryTestLog records `what`.
nlohmann::json LogCall(const std::string& what);
// A bound call to a method of a scene component.
nlohmann::json Call(const std::string& target, const std::string& method);
template <class A> nlohmann::json Call(const std::string& target, const std::string& method, const A& arg) {
    nlohmann::json c = Call(target, method);
    c["arg"] = arg;
    return c;
}

// The calls StoryTestLog recorded, in order.
std::vector<std::string>& Logged();

// A small shop day (the day fixture's) with story characters, the quest controller, a journal
// and the other story pieces a test adds.
class StoryScene {
public:
    explicit StoryScene(const daytest::DaySetup& day = {});

    nlohmann::json& DayLogic();
    void AddRoot(nlohmann::json object);
    void AddCanvas(nlohmann::json object);
    void AddCharacter(const Character& c);
    // Story/Quests with the given extra fields; DayLogic.Quests points to it.
    nlohmann::json& AddQuests();
    // Journal/Arc<i> for each count of notes; each note has Mark as the first child of its
    // first child. DayLogic.journalQuest points to it.
    void AddJournal(const std::vector<int>& notesPerArc, bool blinkingButton = true);
    // Slots of DayLogic.Npcquest by character name (empty for none).
    void Npcquest(const std::vector<std::string>& names);

    nlohmann::json scene;
};

class StoryFixture : public daytest::DayFixture {
protected:
    void SetUp() override;
    // Loads the scene and runs `frames` frames (the scene start is the first).
    void LoadStory(StoryScene& s, int frames = 2);

    NPCGiveQuest* Npc(const std::string& name) const;
    engine::GameObject* Body(const std::string& name) const;
    engine::GameObject* Bubble(const std::string& name) const;
    std::string BubbleText(const std::string& name) const;
    ::Quests& TheQuests() const;
    void ClickBubble(const std::string& name);
    // Steps until the character's typewriter has shown its phrase.
    bool WaitTyped(const std::string& name, double seconds = 5);
};

}  // namespace storytest

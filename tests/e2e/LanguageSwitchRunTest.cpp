// The autoplay bot switching the language through the day's settings panel on a stated day: the
// run goes on to its end and every text after the switch is in the other language.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "app/ShellOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/progress/MenuLabel.h"
#include "game/progress/SaveStore.h"
#include "game/settings/SwitchLanguge.h"
#include "tests/support/SceneFixture.h"

namespace {

// Steps the bot frame by frame through a live engine and samples the screen on every 20th frame,
// sorted by day and stored language. Look gathers the labels and customers of the current scene,
// Label compares a text with the version its own component holds, and Cyrillic spots Russian
// phrases by the UTF-8 lead bytes 0xD0 and 0xD1, which begin the Russian letters. The samples are
// judged once the run is done; a separate test covers the parsing of the option.
bool Cyrillic(const std::string& s) {
    for (unsigned char c : s)
        if (c == 0xD0 || c == 0xD1) return true;
    return false;
}

class LanguageSwitchRunTest : public cwtest::SceneFixture {
protected:
    // What the screen showed in one language on one day.
    struct Looked {
        int labels = 0;        // labels with both versions, checked
        int phrases = 0;       // customers' phrases seen
        int russianPhrases = 0;
        std::vector<std::string> wrong;  // labels in the other language
    };
    // The pointers belong to the scene, so they are used at once and not kept across frames.
    template <class T> std::vector<T*> All() const {
        std::vector<T*> out;
        for (auto& root : engine->scene().roots())
            for (T* t : root->template GetComponentsInChildren<T>()) out.push_back(t);
        return out;
    }
    // Labels whose two versions are equal, or where one is empty, are skipped because their text
    // cannot tell the languages apart. Language 1 expects the Russian version, any other value the
    // English one.
    void Label(Looked& l, const engine::GameObject& o, const std::string& ru, const std::string& en, int language) {
        auto* text = o.GetComponent<engine::Text>();
        if (!text || ru == en || ru.empty() || en.empty()) return;
        ++l.labels;
        if (text->text() != (language == 1 ? ru : en)) l.wrong.push_back(o.path() + ": '" + text->text() + "'");
    }
    void Look(Looked& l, int language) {
        for (MenuLabel* m : All<MenuLabel>()) Label(l, m->gameObject(), m->ru, m->en, language);
        for (SwitchLanguge* s : All<SwitchLanguge>()) Label(l, s->gameObject(), s->RussianVer, s->EnglishVer, language);
        for (Customer* c : All<Customer>()) {
            // The size is in bytes: four Russian letters already make 8, while an English phrase
            // needs eight characters. Inactive texts are not on the screen and do not count.
            if (!c->text || !c->text->gameObject().activeInHierarchy() || c->text->text().size() < 8) continue;
            ++l.phrases;
            l.russianPhrases += Cyrillic(c->text->text());
        }
    }
};

TEST_F(LanguageSwitchRunTest, TheBotSwitchesToRussianOnDayThreeAndTheRunGoesOnInIt) {
    // Stored before the first scene loads, so the run starts in English.
    SaveStore::SetInt("Language", 0);
    ASSERT_TRUE(engine->LoadNow(engine->build().scenes[0], nullptr));
    app::autoplay::AutoplayOptions o;
    o.days = 4;
    o.seed = 3;
    o.switchLanguageDay = 3;
    app::autoplay::AutoplaySession run(*engine, o);
    // The day of the switch gets two entries, {3, 0} and {3, 1}, so its texts before and after are
    // judged apart.
    std::map<std::pair<int, int>, Looked> seen;  // (day, language)
    long long frame = 0;
    while (!run.done()) {
        run.Frame(1.0 / 60.0);
        const std::string scene = engine->scene().name();
        engine::GameObject* panel = scene == "Day" ? engine->scene().FindByPath("Canvas/SettingsPanel") : nullptr;
        // Not while the panel is up: its dropdown's list is being chosen from.
        if (++frame % 20 != 0 || (scene != "Day" && scene != "EndDayScreen") || (panel && panel->activeSelf())) continue;
        // Read at the moment of the sample, so a label that stayed English after the switch is
        // compared with its Russian version and lands in wrong.
        const int language = SaveStore::GetInt("Language");
        Look(seen[{SaveStore::GetInt("Days"), language}], language);
    }
    ASSERT_FALSE(run.stuck()) << run.problem();
    ASSERT_EQ(run.days().size(), 4u);
    const auto& l = run.bot().languageStats();
    EXPECT_EQ(l.day, 3);
    EXPECT_EQ(l.from, 0);
    EXPECT_EQ(l.to, 1);
    EXPECT_EQ(SaveStore::GetInt("Language"), 1);
    EXPECT_NE(run.Summary().find("language switched on day 3 to Russian"), std::string::npos);

    // English until day 3's switch, Russian from then on; nothing in Russian before it.
    for (const auto& [key, looked] : seen) {
        const auto [day, language] = key;
        SCOPED_TRACE("day " + std::to_string(day) + ", language " + std::to_string(language));
        // Day 2 must be 0 and day 4 must be 1. Day 3 is compared with itself, so both languages
        // pass there.
        EXPECT_EQ(language, day < 3 ? 0 : day > 3 ? 1 : language);
        EXPECT_TRUE(looked.wrong.empty()) << looked.wrong.size() << " label(s), first " << (looked.wrong.empty() ? "" : looked.wrong.front());
        // All or nothing: 12 phrases seen in language 1 need 12 Russian ones, and in language 0
        // even a single one fails.
        EXPECT_EQ(looked.russianPhrases, language == 1 ? looked.phrases : 0);
    }
    // The loop above says nothing about a day that was not sampled, so these entries must exist
    // and hold enough labels.
    for (auto key : {std::pair{2, 0}, std::pair{3, 0}, std::pair{3, 1}, std::pair{4, 1}}) {
        SCOPED_TRACE("day " + std::to_string(key.first) + ", language " + std::to_string(key.second));
        ASSERT_TRUE(seen.count(key));
        EXPECT_GT(seen[key].labels, 5);
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_GT((seen[{4, 1}].phrases), 0);
    EXPECT_GT((seen[{3, 1}].phrases), 0);
}

TEST(LanguageSwitchOptionTest, TakesADayNumberOnly) {
    app::ShellOptions opt;
    std::string error;
    ASSERT_TRUE(app::ShellOptions::Parse({"--autoplay", "5", "--switch-language", "3"}, opt, error)) << error;
    EXPECT_EQ(opt.switchLanguageDay, 3);
    // "3d" shows that the number has to fill the whole argument, not just begin it.
    for (const char* bad : {"0", "x", "3d", "-2"}) {
        EXPECT_FALSE(app::ShellOptions::Parse({"--autoplay", "--switch-language", bad}, opt, error)) << bad;
        EXPECT_NE(error.find("--switch-language"), std::string::npos) << error;
    }
}

}  // namespace

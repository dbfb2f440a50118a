/*
 * Checks the writing rules that the validate tool applies to paired Russian and English texts:
 * equal phrase counts, bubble length, matching numbers, the right alphabet and no missing
 * translation. Each case puts a piece of component JSON into a one-scene content folder, runs the
 * tool over it and compares the exit code, the message and the problem count. A probe component
 * with fields in several naming shapes carries the texts. The visible-length function behind the
 * bubble limit is also tested directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/tools/Tools.h"
#include "app/tools/WritingRules.h"
#include "engine/core/Registry.h"
#include "game/story/dialogue/Replicas.h"
#include "tests/support/SceneFixture.h"

namespace {

// Texts in the shapes the scene data gives them, on a component with no checks of its own.
class PhraseProbe : public engine::Component {
public:
    // The names matter, since the tool pairs fields by them: RU with EN, ru with en, and a plain
    // name with the same name ending in EN.
    std::vector<std::string> TextRU, TextEN, PepperPhrases, PepperPhrasesEN;
    std::string ru, en;
    // Holds the replicas one level deeper, in a list per language, so the tool must look inside
    // nested values and report the full path.
    NPC::Dialogue::Replicas _start;
    static void Bind(engine::ClassBinder<PhraseProbe>& b) {
        b.field("TextRU", &PhraseProbe::TextRU);
        b.field("TextEN", &PhraseProbe::TextEN);
        b.field("PepperPhrases", &PhraseProbe::PepperPhrases);
        b.field("PepperPhrasesEN", &PhraseProbe::PepperPhrasesEN);
        b.field("ru", &PhraseProbe::ru);
        b.field("en", &PhraseProbe::en);
        b.field("_start", &PhraseProbe::_start);
    }
};
ENGINE_REGISTER_COMPONENT(PhraseProbe);

// n Russian letters: two bytes each in UTF-8.
std::string Cyrillic(int n) {
    // The tests ask for a number of letters, so the byte length is twice n.
    std::string s;
    for (int i = 0; i < n; ++i) s += "ж";
    return s;
}

struct ValidateRun {
    int code;
    std::string out, err;
};

// `validate` over a content folder holding one scene "Shop" made of `components` on one object.
ValidateRun ValidateShop(const std::string& components) {
    cwtest::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes" / "Shop");
    std::ofstream(dir.path() / "build.json") << R"({"scenes": ["Shop"]})";
    // The text goes between the brackets as it is, so a caller can pass several components
    // separated by commas. The stream closes at the end of the statement, which puts the file on
    // disk before the tool reads it.
    std::ofstream(dir.path() / "scenes" / "Shop" / "scene.json")
        << R"({"objects": [{"name": "Counter", "children": [{"name": "Grandpa", "components": [)" << components << "]}]}]}";
    std::ostringstream out, err;
    const int code = cwtools::RunValidate({}, dir.path(), out, err);
    return {code, out.str(), err.str()};
}

TEST(WritingRules, ValidateRejectsEachBrokenRule) {
    // One letter over the limit of 90, and 182 bytes. The English text below has the same count in
    // single-byte letters, so both languages are shown to share one limit.
    const std::string tooLongRu = Cyrillic(91);
    const std::string tooLongEn(91, 'a');
    // The expected text follows the scene file's name in the message and may stop early, as it is
    // looked for inside the output.
    struct Case {
        const char* what;
        std::string components;
        std::string expected;
    } cases[] = {
        {"phrase arrays of unequal length",
         R"({"type": "PhraseProbe", "TextRU": ["Привет!", "Пока."], "TextEN": ["Hello!"]})",
         "Counter/Grandpa: PhraseProbe.TextRU has 2 phrase(s), PhraseProbe.TextEN has 1: the two languages need the same number"},
        {"a Russian bubble of 91 letters",
         R"({"type": "PhraseProbe", "TextRU": ["Привет!", ")" + tooLongRu + R"("], "TextEN": ["Hello!", "Bye."]})",
         "Counter/Grandpa: PhraseProbe.TextRU[1]: 91 characters, a bubble holds at most 90: \"" + Cyrillic(40) + "...\""},
        {"an English bubble of 91 letters",
         R"({"type": "PhraseProbe", "TextRU": ["Привет!"], "TextEN": [")" + tooLongEn + R"("]})",
         "Counter/Grandpa: PhraseProbe.TextEN[0]: 91 characters"},
        {"a customer's replica of 91 letters",
         R"({"type": "PhraseProbe", "_start": {"_localizatedReplicas": [{"_languageName": "En", "_replicas": ["Hi."]},
             {"_languageName": "Ru", "_replicas": ["Привет.", ")" + tooLongRu + R"("]}]}})",
         "Counter/Grandpa: PhraseProbe._start._localizatedReplicas[1]._replicas[1]: 91 characters"},
        {"different weights in the two languages",
         R"({"type": "PhraseProbe", "TextRU": ["Взвесьте 1,25 кг."], "TextEN": ["Weigh 1.5 kg."]})",
         "Counter/Grandpa: PhraseProbe.TextRU[0] and PhraseProbe.TextEN[0]: the numbers differ (Russian: 1.25; English: 1.5)"},
        {"a count only one language writes",
         R"({"type": "PhraseProbe", "ru": "Осталось гвоздей: 34", "en": "Nails left"})",
         "Counter/Grandpa: PhraseProbe.ru and PhraseProbe.en: the numbers differ (Russian: 34; English: none)"},
        {"Russian letters in the English text",
         R"({"type": "PhraseProbe", "TextRU": ["Привет!"], "TextEN": ["Привет!"]})",
         "Counter/Grandpa: PhraseProbe.TextEN[0]: Russian letters in the English text \"Привет!\""},
        {"a Russian text without its English twin",
         R"({"type": "PhraseProbe", "TextRU": ["Привет!"]})",
         "Counter/Grandpa: PhraseProbe.TextRU: the English text is missing beside it"},
        {"unmarked Russian phrases beside their English twin",
         R"({"type": "PhraseProbe", "PepperPhrases": ["Раз.", "Два."], "PepperPhrasesEN": ["One."]})",
         "Counter/Grandpa: PhraseProbe.PepperPhrases has 2 phrase(s), PhraseProbe.PepperPhrasesEN has 1"},
    };
    // Every case runs in its own folder, so problems cannot add up from one to the next.
    for (const Case& c : cases) {
        const ValidateRun r = ValidateShop(c.components);
        EXPECT_EQ(r.code, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("Shop/scene.json: " + c.expected), std::string::npos) << c.what << "\n" << r.err;
        // The count of exactly one matters as much as the message: a single fault must not also
        // set off a second rule, such as unequal lists being reported again as a missing phrase.
        EXPECT_NE(r.out.find("1 scene(s) checked, 1 problem(s)"), std::string::npos) << c.what << "\n" << r.out << r.err;
    }
}

TEST(WritingRules, ValidateAcceptsTextsWithinTheRules) {
    // 90 Russian letters (180 bytes), a decimal comma against a point, a tag that is not shown,
    // and replica pools of different lengths (a random pick draws from one language only).
    const std::string ninety = Cyrillic(90);
    // With its tags this is 93 characters, over the limit, but only 86 of them are shown.
    const std::string tagged = "<b>" + std::string(86, 'a') + "</b>";
    // "1,25" and "1.25" must be read as the same number. The two-to-one replica lists must pass
    // here, though the same counts in TextRU and TextEN are a fault.
    const ValidateRun r = ValidateShop(
        R"({"type": "PhraseProbe", "TextRU": [")" + ninety + R"(", "Взвесьте 1,25 кг."], "TextEN": [")" + tagged +
        R"(", "Weigh 1.25 kg."]},
        {"type": "PhraseProbe", "_start": {"_localizatedReplicas": [{"_languageName": "En", "_replicas": ["Hi.", "Hello."]},
            {"_languageName": "Ru", "_replicas": ["Привет."]}]}},
        {"type": "PhraseProbe", "PepperPhrases": ["Раз.", "Два."], "PepperPhrasesEN": ["One.", "Two."]},
        {"type": "PhraseProbe", "ru": "Гвозди: 34", "en": "Nails: 34"})");
    EXPECT_EQ(r.code, 0) << r.err;
    // An empty error stream also rules out warnings that would leave the exit code at 0.
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("1 scene(s) checked, 0 problem(s)"), std::string::npos) << r.out;
}

// A fault that a type's own check reports (here NPCGiveQuest's count of phrases) is one line.
TEST(WritingRules, AFaultTheTypeReportsIsNotRepeated) {
    // Two phrases against one also break the general rule on equal counts, so both checks have
    // cause to speak about the same field.
    const ValidateRun r = ValidateShop(R"({"type": "NPCGiveQuest", "ID": "Ded", "TextRU": ["Привет!", "Пока."], "TextEN": ["Hello!"]})");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Counter/Grandpa: NPCGiveQuest.TextRU: must have as many phrases as TextEN"), std::string::npos) << r.err;
    // A total of one shows that the general rule stayed silent once the type's own message was
    // given.
    EXPECT_NE(r.out.find("1 scene(s) checked, 1 problem(s)"), std::string::npos) << r.out << r.err;
}

TEST(WritingRules, LengthCountsLettersNotBytesNorTags) {
    // Four letters, though UTF-8 stores them in eight bytes.
    EXPECT_EQ(cwtools::VisibleLength("Весы"), 4);
    // Only "Весы 1 kg" is left without the tags: four letters and five more characters, spaces
    // included.
    EXPECT_EQ(cwtools::VisibleLength("<color=#E67E22>Весы</color> 1 kg"), 9);
    // A "<" with no closing ">" is ordinary text and counts like the other characters.
    EXPECT_EQ(cwtools::VisibleLength("2 < 3"), 5);
}

}  // namespace

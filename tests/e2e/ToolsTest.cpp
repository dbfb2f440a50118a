/*
 * Runs the save and validate command-line tools in-process against temporary folders and checks
 * exit codes, printed text and stored data. The save test is one running story: each call works on
 * the same folder, so later reads depend on earlier writes. The validate tests write a small
 * content folder, a build.json naming the scenes plus one scene.json each, then run the tool over
 * it. A small registered component supplies a rule the test controls. The last test runs the same
 * tool over the project's own content folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/tools/Tools.h"
#include "engine/core/Registry.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/support/SceneFixture.h"

namespace {

struct ToolRun {
    int code;
    std::string out, err;
};

// Captures both streams as strings, so a test can check the exit code and the messages of one call
// together.
ToolRun Save(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    std::ostringstream out, err;
    int code = cwtools::RunSave(args, dir, out, err);
    return {code, out.str(), err.str()};
}

TEST(SaveTool, SetGetDumpDeleteAndBadInput) {
    cwtest::TempDir dir;
    EXPECT_EQ(Save({"dump"}, dir.path()).code, 1);  // no store yet
    EXPECT_EQ(Save({"set", "Money", "float", "12.5"}, dir.path()).code, 0);
    EXPECT_EQ(Save({"set", "Days", "int", "4"}, dir.path()).code, 0);
    // The letter after "is" is a Cyrillic one, so this also proves that a key outside ASCII
    // survives writing, dumping and reading back.
    EXPECT_EQ(Save({"set", "isСandidateCookie", "int", "1"}, dir.path()).code, 0);
    EXPECT_EQ(Save({"set", "Name", "string", "Лавка у весов"}, dir.path()).code, 0);

    // Code 1 means the command was understood but the value or key was no good; code 2 means the
    // command line itself was wrong, such as a missing argument or an unknown type.
    struct Bad {
        std::vector<std::string> args;
        int code;
        const char* message;
    } bad[] = {
        {{"set", "Days", "int", "four"}, 1, "not a 32-bit integer"},
        {{"set", "Days", "int", "99999999999"}, 1, "not a 32-bit integer"},
        {{"set", "Money", "float", "1.5kg"}, 1, "not a number"},
        {{"set", "Money", "float", "nan"}, 1, "not a number"},
        {{"set", "Days", "bool", "1"}, 2, "int, float or string"},
        {{"get"}, 2, "usage"},
        {{"frobnicate"}, 2, "usage"},
        {{"get", "Nope"}, 1, "no key"},
    };
    for (auto& b : bad) {
        ToolRun r = Save(b.args, dir.path());
        EXPECT_EQ(r.code, b.code) << b.args[0];
        EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(Save({"get", "Days"}, dir.path()).out, "int 4\n");  // the bad writes changed nothing
    EXPECT_EQ(Save({"get", "Money"}, dir.path()).out, "float 12.5\n");
    // Keys come out in byte order, so the capital letters of Days, Money and Name precede the
    // small "i" of the last key.
    EXPECT_EQ(Save({"dump"}, dir.path()).out,
              "Days int 4\nMoney float 12.5\nName string Лавка у весов\nisСandidateCookie int 1\n");
    EXPECT_EQ(Save({"delete", "Days"}, dir.path()).code, 0);
    // Opening save.db through the engine's own store shows that the tool writes the data the
    // game's code reads.
    auto store = engine::KeyValueStore::Open((dir.path() / "save.db").string());
    EXPECT_FALSE(store->HasKey("Days"));
    EXPECT_EQ(store->GetInt("isСandidateCookie"), 1);
}

// A component whose validation hook wants three entries.
class ValidateProbe : public engine::Component {
public:
    std::vector<int> rows;
    static void Bind(engine::ClassBinder<ValidateProbe>& b) {
        // The hook sees the loaded values, and the field name it passes to Add becomes the part
        // after the dot in the printed problem, as in "ValidateProbe.rows".
        b.field("rows", &ValidateProbe::rows).validate([](const ValidateProbe& p, engine::ValidationReport& r) {
            if (p.rows.size() < 3) r.Add("rows", "needs at least 3 entries, has " + std::to_string(p.rows.size()));
        });
    }
};
ENGINE_REGISTER_COMPONENT(ValidateProbe);

TEST(ValidateTool, ReportsHookProblemsLoadErrorsAndUnknownScenes) {
    cwtest::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes" / "Good");
    std::filesystem::create_directories(dir.path() / "scenes" / "Short");
    std::filesystem::create_directories(dir.path() / "scenes" / "Broken");
    std::ofstream(dir.path() / "build.json") << R"({"scenes": ["Good", "Short", "Broken"]})";
    std::ofstream(dir.path() / "scenes" / "Good" / "scene.json") << R"({"objects": [{"name": "A", "components": [{"type": "ValidateProbe", "rows": [1, 2, 3]}]}]})";
    // The faulty component sits on a child, so the report has to give the path A/B and not just
    // the object's own name.
    std::ofstream(dir.path() / "scenes" / "Short" / "scene.json") << R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "ValidateProbe", "rows": [1]}]}]}]})";
    // A string where an array belongs fails while loading. It counts as one problem: the hook's
    // "needs at least 3" is not added for this scene, or the total below would be 3.
    std::ofstream(dir.path() / "scenes" / "Broken" / "scene.json") << R"({"objects": [{"name": "A", "components": [{"type": "ValidateProbe", "rows": "x"}]}]})";
    std::ostringstream out, err;
    // Naming one scene limits the check to it, so the two faulty neighbours do not affect the
    // result.
    EXPECT_EQ(cwtools::RunValidate({"Good"}, dir.path(), out, err), 0);
    EXPECT_EQ(err.str(), "");
    std::ostringstream out2, err2;
    // An empty list means all the scenes in build.json.
    EXPECT_EQ(cwtools::RunValidate({}, dir.path(), out2, err2), 1);
    std::string e = err2.str();
    EXPECT_NE(e.find("Short/scene.json: A/B: ValidateProbe.rows: needs at least 3 entries, has 1"), std::string::npos) << e;
    EXPECT_NE(e.find("Broken/scene.json: A: ValidateProbe.rows: expected array, got string"), std::string::npos) << e;
    EXPECT_NE(out2.str().find("3 scene(s) checked, 2 problem(s)"), std::string::npos) << out2.str();
    std::ostringstream out3, err3;
    EXPECT_EQ(cwtools::RunValidate({"Cellar"}, dir.path(), out3, err3), 1);
    EXPECT_NE(err3.str().find("Cellar: not in the build order"), std::string::npos);
}

TEST(ValidateTool, LabelsNeedBothLanguages) {
    cwtest::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes" / "Menu");
    std::ofstream(dir.path() / "build.json") << R"({"scenes": ["Menu"]})";
    std::ofstream(dir.path() / "scenes" / "Menu" / "scene.json") << R"({"objects": [{"name": "Canvas", "rect": {"stretch": true},
      "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "rect": {}, "components": [{"type": "Text"}, {"type": "MenuLabel", "ru": "Играть"}]}]}]})";
    std::ostringstream out, err;
    EXPECT_EQ(cwtools::RunValidate({}, dir.path(), out, err), 1);
    EXPECT_NE(err.str().find("Canvas/Play: MenuLabel.en: the English text is missing"), std::string::npos) << err.str();
    // The Russian text is present, so only the English half may be reported.
    EXPECT_EQ(err.str().find("MenuLabel.ru"), std::string::npos) << err.str();
}

TEST(ValidateTool, ShippedContentIsValid) {
    std::ostringstream out, err;
    EXPECT_EQ(cwtools::RunValidate({}, std::filesystem::path(CW_SOURCE_DIR) / "content", out, err), 0) << err.str();
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/day/Customer.h"
#include "game/presentation/Final.h"
#include "game/progress/SaveStore.h"
#include "game/settings/SwitchLanguge.h"
#include "game/story/firstdays/BanditsThirdDay.h"
#include "game/story/firstdays/BankirStartDay.h"
#include "game/story/firstdays/Tutor.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "tests/game/day/DayLayout.h"
#include "tests/support/SceneFixture.h"

namespace {

using daylayout::Box;

// Bubble texts are at most 90 letters (validate checks it): these fill the limit with long words.
const char* const kLongest[] = {
    "Здравствуйте! Взвесьте, пожалуйста, шоколадных трюфелей: сегодня у внучки день рождения!!!",
    "Good afternoon! Would you kindly weigh the chocolate truffles? My granddaughter's birthday",
};

// One speech bubble of the day and who says it.
struct Speech {
    engine::GameObject* bubble = nullptr;
    engine::GameObject* speaker = nullptr;  // null: a voice from off the counter
    std::vector<std::string> texts;
};

void Add(std::vector<std::string>& to, const std::vector<std::string>& from) {
    for (const auto& t : from)
        if (!t.empty()) to.push_back(t);
}

// Every speaker's bubble in the shipped day, in every chapter's content, with the way it is
// placed: clear of the scales (body, dial, goods plate, the pans and the band their load fills),
// the counter-weights' places and the confirm button, not under the window, pointing at its speaker and holding its
// longest text, at the narrowest, the usual and the widest window shapes and for every model.
class SpeakerBubbleLayoutTest : public cwtest::SceneFixture {
protected:
    void TearDown() override {
        engine::Screen::SetSize(oldW, oldH);
        cwtest::SceneFixture::TearDown();
    }

    // The bubbles drawn with the bubble picture whose label types or says a fixed line: the ones
    // characters speak in (the player's answer buttons share the picture, not the label).
    std::vector<engine::GameObject*> SpeechBubbles() const {
        std::vector<engine::GameObject*> out;
        for (const auto& root : engine->scene().roots())
            for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true)) {
                if (!image->sprite || image->sprite->id.rfind("day/bubble", 0) != 0) continue;
                const engine::GameObject& b = image->gameObject();
                if (b.GetComponentInChildren<engine::Typewriter>(true) || b.GetComponentInChildren<SwitchLanguge>(true))
                    out.push_back(&image->gameObject());
            }
        return out;
    }

    // Who speaks in which bubble, from the components that show them.
    std::map<engine::GameObject*, Speech> Speakers() const {
        std::map<engine::GameObject*, Speech> out;
        auto add = [&](engine::GameObject* bubble, engine::GameObject* speaker, const std::vector<std::string>& a = {},
                       const std::vector<std::string>& b = {}) {
            if (!bubble) return;
            Speech& s = out[bubble];
            s.bubble = bubble;
            if (speaker) s.speaker = speaker;
            Add(s.texts, a);
            Add(s.texts, b);
            if (auto* fixed = bubble->GetComponentInChildren<SwitchLanguge>(true)) Add(s.texts, {fixed->RussianVer, fixed->EnglishVer});
        };
        auto object = [](engine::Component* c) { return c ? &c->gameObject() : nullptr; };
        for (const auto& root : engine->scene().roots()) {
            for (auto* c : root->GetComponentsInChildren<Customer>(true)) add(c->Bubble, &c->gameObject());
            for (auto* n : root->GetComponentsInChildren<NPCGiveQuest>(true)) add(object(n->Buble), n->NPC, n->TextRU, n->TextEN);
            for (auto* b : root->GetComponentsInChildren<BankirStartDay>(true))
                add(object(b->Buble), b->Bankir ? b->Bankir : &b->gameObject(), b->TextRU, b->TextEN);
            for (auto* t : root->GetComponentsInChildren<Tutor>(true)) {
                engine::GameObject* lesson = &t->gameObject();
                add(t->buble1, lesson->FindChild("Grandma"));
                add(t->buble2, lesson->FindChild("Grandpa"));
            }
            for (auto* b : root->GetComponentsInChildren<BanditsThirdDay>(true)) {
                engine::GameObject* row = &b->gameObject();
                add(object(b->PepperBuble), row->FindChild("Pepper"), b->PepperPhrases, b->PepperPhrasesEN);
                add(object(b->WolfBuble), row->FindChild("Wolf"), b->WolfPhrases, b->WolfPhrasesEN);
                add(object(b->FlowerBuble), row->FindChild("Flower"), b->FlowerPhrases, b->FlowerPhrasesEN);
            }
            for (auto* f : root->GetComponentsInChildren<Final>(true)) add(f->_podvalnyBubble, f->_podvalnyObject);
        }
        return out;
    }

    // Where the bubble's tail ends, as a share of its width: the middle of its lowest drawn row.
    static float TailShare(const engine::GameObject& bubble) {
        const engine::Image* image = bubble.GetComponent<engine::Image>();
        const engine::Bitmap* px = image && image->sprite ? image->sprite->image.get() : nullptr;
        if (!px || px->width == 0) return -1;
        for (int y = px->height - 1; y >= 0; --y) {
            int sum = 0, n = 0;
            for (int x = 0; x < px->width; ++x)
                if (px->at(x, y)[3] > 128) sum += x, ++n;
            if (n > 0) return (static_cast<float>(sum) / n + 0.5f) / px->width;
        }
        return -1;
    }

    // The horizontal extent of what is drawn of the speaker (body and face).
    static Box SpeakerBox(const engine::GameObject& speaker) {
        Box out{1e9f, 1e9f, -1e9f, -1e9f};
        for (engine::SpriteRenderer* r : speaker.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
            if (!r->sprite) continue;
            const Box b = daylayout::SpriteBox(*r);
            out = {std::min(out.x0, b.x0), std::min(out.y0, b.y0), std::max(out.x1, b.x1), std::max(out.y1, b.y1)};
        }
        return out;
    }

    // Lays the text out in the label as the canvas draws it at this window size: false when it
    // spills out of the label or is drawn smaller than a readable size.
    testing::AssertionResult Holds(engine::TextRenderer& tr, const engine::GameObject& bubble, const std::string& text) const {
        const engine::Text* label = bubble.GetComponentInChildren<engine::Text>(true);
        if (!label) return testing::AssertionFailure() << "no label";
        const float scale = engine::CanvasMapping::Scale(engine::Screen::width(), engine::Screen::height());
        const engine::Rect r = label->gameObject().rectTransform()->WorldRect();
        engine::TextStyle st;
        st.pixelSize = std::max(1, static_cast<int>(std::lround(label->fontSize * scale)));
        st.bold = label->bold;
        st.autoSize = label->autoSize;
        const float w = r.w * scale, h = r.h * scale;
        const auto m = tr.Measure(text, w, h, st);
        // 26 reference units is the smallest bubble lettering the day uses at 1920x1080.
        const int readable = static_cast<int>(26 * scale);
        if (m.height > h + 0.5f || m.width > w + 0.5f || m.pixelSize < readable)
            return testing::AssertionFailure() << "laid out " << m.width << "x" << m.height << " px at " << m.pixelSize
                                               << " px in a " << w << "x" << h << " label: \"" << text << "\"";
        return testing::AssertionSuccess();
    }

    int oldW = engine::Screen::width(), oldH = engine::Screen::height();
};

TEST_F(SpeakerBubbleLayoutTest, EverySpeakersBubbleKeepsClearOfTheCounterPointsAtItsSpeakerAndHoldsItsText) {
    for (const char* t : kLongest) ASSERT_EQ(engine::TextRenderer::DecodeUtf8(t).size(), 90u) << t;
    const int widths[] = {960, 1280, 1680};
    int bubbles = 0, overlapChecks = 0, texts = 0, pointed = 0;
    for (int width : widths) {
        for (int model = 0;; ++model) {
            engine::Screen::SetSize(width, 720);
            SaveStore::SetInt("Days", 5);
            SaveStore::SetInt("Rated", 1);
            SaveStore::SetInt("SelectedScales", model);
            LoadContentScene("Day");
            const std::string m = "Shop/Scales/Model" + std::to_string(model);
            if (!Find(m)) {
                EXPECT_GE(model, 4);  // the shop's models are all there
                break;
            }
            SCOPED_TRACE(std::to_string(width) + "x720, scales model " + std::to_string(model));
            auto* render = engine->GetModule<engine::RenderModule>();
            ASSERT_NE(render, nullptr);
            std::string err;
            ASSERT_TRUE(render->AttachSoftware(width, 720, err)) << err;
            StepFrames(1);
            ASSERT_TRUE(Find(m)->activeInHierarchy());
            engine::TextRenderer* tr = render->text();
            ASSERT_TRUE(tr && tr->ready());

            std::vector<std::pair<std::string, Box>> front = daylayout::ScalesBoxes(*Find(m));
            for (engine::SpriteRenderer* r : Find("Shop/Scales/Weights")->GetComponentsInChildren<engine::SpriteRenderer>(true))
                if (r->sprite) front.push_back({r->gameObject().path(), daylayout::SpriteBox(*r)});
            front.push_back({"Canvas/ConfirmButton", daylayout::ElementBox(*Find("Canvas/ConfirmButton"))});
            ASSERT_GT(front.size(), 16u);

            // A bubble on a canvas drawn before the day's interface is hidden where the window is.
            engine::GameObject* window = Find("Canvas/Window");
            ASSERT_NE(window, nullptr);
            const Box windowBox = daylayout::ElementBox(*window);
            const engine::Canvas* over = window->GetComponentInParent<engine::Canvas>();
            ASSERT_NE(over, nullptr);

            const auto speakers = Speakers();
            const auto shown = SpeechBubbles();
            ASSERT_GT(shown.size(), 60u);
            for (engine::GameObject* bubble : shown) {
                ++bubbles;
                const Box b = daylayout::ElementBox(*bubble);
                for (const auto& [what, f] : front) {
                    ++overlapChecks;
                    EXPECT_FALSE(b.Overlaps(f)) << bubble->path() << " " << b << " covers " << what << " " << f;
                }
                const engine::Canvas* on = bubble->GetComponentInParent<engine::Canvas>();
                ASSERT_NE(on, nullptr) << bubble->path();
                if (on != over && on->sortingOrder <= over->sortingOrder) {
                    EXPECT_FALSE(b.Overlaps(windowBox)) << bubble->path() << " " << b << " is drawn under the window " << windowBox;
                }
                auto it = speakers.find(bubble);
                ASSERT_NE(it, speakers.end()) << bubble->path() << ": nobody is known to speak in it";
                for (const char* t : kLongest) {
                    ++texts;
                    EXPECT_TRUE(Holds(*tr, *bubble, t)) << bubble->path();
                }
                for (const std::string& t : it->second.texts) {
                    ++texts;
                    EXPECT_TRUE(Holds(*tr, *bubble, t)) << bubble->path();
                }
                if (!it->second.speaker) continue;
                // The tail ends over the speaker, below the bubble, above the speaker's feet.
                const float share = TailShare(*bubble);
                ASSERT_GT(share, 0) << bubble->path();
                const float tip = b.x0 + share * (b.x1 - b.x0);
                const Box s = SpeakerBox(*it->second.speaker);
                ++pointed;
                EXPECT_TRUE(tip >= s.x0 && tip <= s.x1)
                    << bubble->path() << " points at x " << tip << ", its speaker " << it->second.speaker->path() << " is at " << s;
            }
        }
    }
    EXPECT_GT(bubbles, 600);
    EXPECT_GT(overlapChecks, 10000);
    EXPECT_GT(texts, 2000);
    EXPECT_GT(pointed, 500);
}

}  // namespace

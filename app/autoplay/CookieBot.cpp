#include "app/autoplay/CookieBot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/day/CandieCookie.h"
#include "game/minigames/cookie/CookieMachine.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"

namespace app::autoplay {

namespace {
const char* kSwatch = "Canvas/Palette/Viewport/Content/Swatch_";
const char* kStripes[] = {"flame", "yellow", "green"};
}  // namespace

CookieBot::CookieBot(engine::Engine& engine, int day, std::uint32_t seed) : _engine(engine), _day(day), _rng(seed) {}

bool CookieBot::Frame(const std::string& scene, Hand& hand, const Observer& see) {
    // The story opens the machine by itself ("ToCookietron"); --cookie DAY also sends the bot there.
    if (_day <= 0 && scene != "ToCookietron" && scene != "Cookietron") return false;
    if (scene != _lastScene) {
        _lastScene = scene;
        _step = 0;
        _wait = 20;  // the new scene settles
    }
    if (scene == "Day") {
        // Count painted cookies that reach the counter (each goods copy once).
        for (CandieCookie* c : see.FindAll<CandieCookie>())
            if (_seen.insert(&c->gameObject()).second) ++_stats.onScales;
        return false;
    }
    const bool due = scene == "EndDayScreen" && !_sent && SaveStore::GetInt("Days") > _day;
    if (_wait > 0) {
        --_wait;
        return due || scene == "Cookietron" || scene == "ToCookietron";
    }
    if (due) {
        // The story's way in: the day ends into the slide show, whose end opens the machine.
        _sent = true;
        SceneTransition::_PreviousSceneName = "EndDayScreen";
        engine::SceneManager::LoadScene("ToCookietron");
        return true;
    }
    if (scene == "ToCookietron") {
        if (TapObject("Canvas/Continue", hand, see)) _wait = 20;
        return true;
    }
    if (scene == "Cookietron") return Machine(hand, see);
    return false;
}

// The festival organizer's order stands from her first visit until she has the cookie; a
// later cookie keeps the glaze, since she checks the last one bought.
std::string CookieBot::OrderedColour() {
    if (SaveStore::GetInt("Organizer0") == 1) {
        ++_stats.ordered;
        return "water";
    }
    return kStripes[0];
}

bool CookieBot::TapObject(const std::string& path, Hand& hand, const Observer& see) {
    engine::GameObject* o = see.Object(path);
    auto p = see.TapPoint(o);
    if (!p) return false;
    hand.Click(*p);
    return true;
}

engine::Vec2 CookieBot::OnCookie(float x, float y) const {
    engine::Camera* cam = engine::Camera::main();
    engine::GameObject* cookie = engine::GameObject::Find("Cookie");
    const engine::Vec3 c = cookie ? cookie->transform().position() : engine::Vec3{0, 0, 0};
    return cam ? cam->WorldToScreenPoint({c.x + x, c.y + y}) : engine::Vec2{0, 0};
}

bool CookieBot::Machine(Hand& hand, const Observer& see) {
    auto* machine = see.Find<CookieMachine>();
    if (!machine) return false;
    switch (_step) {
        case 0: {  // a cutter by the seed
            const int form = 1 + static_cast<int>(_rng() % 5);
            if (TapObject("Canvas/Right/Forms/Form" + std::to_string(form), hand, see)) {
                ++_stats.opened;
                ++_step;
                _wait = 45;
            }
            return true;
        }
        case 1: case 3: case 5: {  // a stripe colour (the first one as an open order asks)
            const std::string colour = _step == 1 ? OrderedColour() : kStripes[(_step - 1) / 2];
            if (TapObject(kSwatch + colour, hand, see)) {
                ++_step;
                _wait = 5;
            }
            return true;
        }
        case 2: case 4: case 6: {  // a stripe across the cookie
            const float y = 1.0f - static_cast<float>(_step - 2);  // 1, 0, -1 world units
            hand.Drag(OnCookie(-1.6f, y), OnCookie(1.6f, y), 24);
            ++_stats.strokes;
            ++_step;
            _wait = 30;
            return true;
        }
        case 7:
            // The candidate's stickers once he has given them, else the first sprinkles.
            if (TapObject(SaveStore::GetInt("CandidateStickers") == 1 ? "Canvas/Right/Brushes/Brush6" : "Canvas/Right/Brushes/Brush0", hand, see))
                ++_step, _wait = 5;
            return true;
        case 8: case 9: case 10: case 11: case 12: {
            const float t = static_cast<float>(_step - 8);
            hand.Click(OnCookie(-1.2f + 0.6f * t, 0.5f - 0.25f * t));
            ++_stats.sprinkles;
            ++_step;
            _wait = 4;
            return true;
        }
        case 13:
            _wait = 20;  // the price follows four times a second
            ++_step;
            return true;
        case 14: {
            if (TapObject("Canvas/Bottom/Buy", hand, see)) {
                ++_stats.bought;
                engine::LogInfo("autoplay: bought a painted cookie for " + std::to_string(machine->cost));
            } else {
                engine::LogInfo("autoplay: not enough money for the painted cookie");
            }
            ++_step;
            _wait = 20;
            return true;
        }
        default:
            if (TapObject("Canvas/Bottom/Back", hand, see)) _wait = 60;
            return true;
    }
}

}  // namespace app::autoplay

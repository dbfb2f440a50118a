/*
 * Keeps the chosen mark in _mark, shows it through star colours and sends it on request.
 * ClickOnStar may be called repeatedly before TryRate; the last mark counts.
 */
#include "game/settings/RateOurGame.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"

void RateOurGame::Awake() {
    for (engine::Image* star : Stars)
        if (star) star->color = Bad;
}

void RateOurGame::ClickOnStar(int id) {
    // id counts from 1 while i counts from 0: id 3 lights indexes 0, 1 and 2 and dims the rest, so
    // a lower mark also puts out stars lit before.
    for (std::size_t i = 0; i < Stars.size(); ++i)
        if (Stars[i]) Stars[i]->color = static_cast<int>(i) < id ? Good : Bad;
    _mark = id;
}

void RateOurGame::TryRate() {
    // The mark is tested first, so OpenURL is not called below 5, and the warning appears only
    // when opening was tried and refused. The report does not depend on that result; with no star
    // tapped it carries 0.
    engine::Engine& e = engine::Engine::Get();
    // The device's opener refuses anything that is not a plain web address.
    if (_mark == 5 && !e.device().OpenURL(URL)) engine::LogWarning("rating: store page not opened: " + URL);
    if (engine::Analytics* a = e.analytics()) a->LogEvent("rate_us", {{"show_reason", std::string("new_player")}, {"rate_result", _mark}});
}

void RateOurGame::Bind(engine::ClassBinder<RateOurGame>& b) {
    b.field("Stars", &RateOurGame::Stars);
    b.field("Good", &RateOurGame::Good);
    b.field("Bad", &RateOurGame::Bad);
    b.field("URL", &RateOurGame::URL);
    b.method("ClickOnStar", &RateOurGame::ClickOnStar);
    b.method("TryRate", &RateOurGame::TryRate);
    b.validate([](const RateOurGame& r, engine::ValidationReport& rep) {
        if (r.Stars.empty()) rep.Add("Stars", "needs the stars");
        if (!engine::IsSafeWebAddress(r.URL)) rep.Add("URL", "is not a web address the device opens");
    });
}
ENGINE_REGISTER_COMPONENT(RateOurGame);

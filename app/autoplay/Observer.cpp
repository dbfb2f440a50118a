/*
 * Turns the live scene into what a player could see and reach: objects by name, screen points that
 * take a press, and snapshots of the menu and the day. Interface points go through the canvas
 * mapping and body points through the main camera; TapPoint and GripPoint then check them against
 * the interface raycast. ReadMenu and ReadDay build a new view on each call out of raw pointers
 * into the scene, so a view is good only as long as those objects live.
 */
#include "app/autoplay/Observer.h"

#include <cmath>
#include <functional>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/CanvasMapping.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/day/Candie.h"
#include "game/day/DayLogic.h"
#include "game/presentation/SlideShow.h"
#include "game/scales/Drag.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/progress/Menu.h"
#include "game/story/firstdays/Bandit.h"
#include "game/story/firstdays/BanditsController.h"
#include "game/story/firstdays/BanditsThirdDay.h"
#include "game/story/firstdays/BankirStartDay.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/SpyCandie.h"
#include "game/story/firstdays/Tutor.h"

namespace app::autoplay {
namespace {

// An object counts as within itself, so a hit on the element's own graphic passes as well as one
// on a child. A null object gives false.
bool Within(const engine::GameObject* o, const engine::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Depth first, starting with the object itself. An inactive object ends the search of its whole
// branch, so a hidden namesake does not hide a visible one further on.
engine::GameObject* FindNamed(const engine::GameObject& o, const std::string& name) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name == name) return const_cast<engine::GameObject*>(&o);
    for (auto& ch : o.children())
        if (auto* f = FindNamed(*ch, name)) return f;
    return nullptr;
}

// Visits a parent before its children and skips inactive branches whole.
void Walk(const engine::GameObject& o, const std::function<void(engine::GameObject&)>& fn) {
    if (!o.activeInHierarchy()) return;
    fn(const_cast<engine::GameObject&>(o));
    for (auto& ch : o.children()) Walk(*ch, fn);
}

}  // namespace

std::string Observer::SceneName() const { return _engine.scene().name(); }
float Observer::TimeScale() const { return engine::Time::timeScale(); }

engine::GameObject* Observer::Object(const std::string& pathOrName) const {
    // An exact path wins; the search by bare name runs only when it finds nothing, and returns the
    // first active match in root order.
    if (auto* o = _engine.scene().FindByPath(pathOrName)) return o;
    for (auto& root : _engine.scene().roots())
        if (auto* o = FindNamed(*root, pathOrName)) return o;
    return nullptr;
}

engine::GameObject* Observer::Descendant(const engine::GameObject* o, const std::string& name) {
    return o ? FindNamed(*o, name) : nullptr;
}

// Unlike FindNamed this does not test for active objects, so the button found may be hidden.
engine::Button* Observer::ButtonIn(const engine::GameObject* o) {
    if (!o) return nullptr;
    if (auto* b = o->GetComponent<engine::Button>()) return b;
    for (auto& ch : o->children())
        if (auto* b = ButtonIn(ch.get())) return b;
    return nullptr;
}

std::optional<engine::Vec2> Observer::TapPoint(const engine::GameObject* element) const {
    if (!Shown(element) || !element->rectTransform()) return std::nullopt;
    // Only an element that has a Button of its own must be enabled and interactable; one without,
    // such as a plain panel, goes on to the geometry tests.
    if (auto* b = element->GetComponent<engine::Button>(); b && (!b->enabled() || !b->IsInteractable())) return std::nullopt;
    const engine::Rect r = element->rectTransform()->WorldRect();
    if (r.w <= 1 || r.h <= 1) return std::nullopt;  // still opening (scaled from zero)
    const engine::Vec2 screen = engine::CanvasMapping::CanvasToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    // The far edges are exclusive: on a screen 1920 wide, x = 1919.5 passes and 1920 does not.
    if (screen.x < 0 || screen.y < 0 || screen.x >= engine::Screen::width() || screen.y >= engine::Screen::height()) return std::nullopt;
    engine::Graphic* top = engine::EventSystem::Raycast(screen);
    // The topmost graphic at the centre must belong to the element, otherwise a press there would
    // land on whatever covers it.
    if (!top || !Within(&top->gameObject(), element)) return std::nullopt;
    return screen;
}

// The counterpart of TapPoint for a covered element: the same readiness tests, but it answers with
// the button lying on top. Null means that the element is free, not ready, or covered by something
// that cannot be pressed.
const engine::GameObject* Observer::CoverOf(const engine::GameObject* element) const {
    if (!Shown(element) || !element->rectTransform()) return nullptr;
    if (auto* b = element->GetComponent<engine::Button>(); b && (!b->enabled() || !b->IsInteractable())) return nullptr;
    const engine::Rect r = element->rectTransform()->WorldRect();
    if (r.w <= 1 || r.h <= 1) return nullptr;
    engine::Graphic* top = engine::EventSystem::Raycast(engine::CanvasMapping::CanvasToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f}));
    if (!top || Within(&top->gameObject(), element)) return nullptr;
    // The ray may hit a label or icon inside the covering button, so the search climbs from the
    // hit to the button that owns it.
    auto* cover = top->gameObject().GetComponentInParent<engine::Button>();
    return cover && cover->enabled() && cover->IsInteractable() ? &cover->gameObject() : nullptr;
}

std::optional<engine::Vec2> Observer::ScreenOf(engine::Vec2 world) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    return cam->WorldToScreenPoint(world);
}

engine::Vec2 Observer::WorldOf(const engine::GameObject* o) {
    const engine::Vec3 p = o->transform().position();
    return {p.x, p.y};
}

std::optional<engine::Vec2> Observer::GripPoint(const engine::GameObject* body) const {
    if (!Shown(body)) return std::nullopt;
    const engine::WorldPicker& pick = engine::Input::defaultWorldPicker();
    const engine::Vec2 c = WorldOf(body);
    // World offsets in order of preference, the centre first. The others reach a body whose centre
    // is hidden behind another body or an interface element.
    static const engine::Vec2 kOffsets[] = {{0, 0}, {0, 0.15f}, {0, -0.15f}, {0.2f, 0}, {-0.2f, 0}, {0.2f, 0.2f}, {-0.2f, 0.2f}};
    for (engine::Vec2 d : kOffsets) {
        const engine::Vec2 w{c.x + d.x, c.y + d.y};
        // With no picker set this test is skipped, and only the interface check decides.
        if (pick && pick(w) != body) continue;
        auto s = ScreenOf(w);
        // An interface element there would take the press instead.
        if (s && !engine::EventSystem::Raycast(*s)) return s;
    }
    return std::nullopt;
}

int Observer::Grams(const engine::GameObject* body) {
    auto* rb = body ? body->GetComponent<engine::Rigidbody2D>() : nullptr;
    // Mass is in kilograms: 0.25 gives 250. Rounding, not truncation, keeps a float such as 0.35
    // from coming out as 349. No rigid body gives 0, which HasBody reads as no goods.
    return rb ? static_cast<int>(std::lround(rb->mass() * 1000.0)) : 0;
}

Observer::Pan Observer::PanOf(const Scales& s, const engine::GameObject* o) {
    // Either pot may be unset; the left one is asked first.
    if (s.LeftPot && s.LeftPot->Holds(o)) return Pan::Left;
    if (s.RightPot && s.RightPot->Holds(o)) return Pan::Right;
    return Pan::None;
}

const Pot* Observer::PotOf(const Scales& s, Pan pan) { return pan == Pan::Left ? s.LeftPot : pan == Pan::Right ? s.RightPot : nullptr; }

std::vector<engine::GameObject*> Observer::CounterWeights(const DayLogic& day, const std::vector<const engine::GameObject*>& exclude) const {
    std::vector<engine::GameObject*> out;
    for (auto& root : _engine.scene().roots())
        Walk(*root, [&](engine::GameObject& o) {
            // The goods being weighed and sweets are left out even when they carry the Weight tag.
            if (!o.CompareTag("Weight") || &o == day.ThatRandom || o.GetComponent<Candie>()) return;
            auto* drag = o.GetComponent<Drag>();
            if (!drag || !drag->enabled() || !o.GetComponent<engine::Rigidbody2D>()) return;
            // Excluding an object excludes its descendants too. Null entries are skipped, so
            // callers may pass unset fields.
            for (const engine::GameObject* x : exclude)
                if (x && Within(&o, x)) return;
            out.push_back(&o);
        });
    return out;
}

Observer::MenuView Observer::ReadMenu() const {
    MenuView v;
    ::Menu* m = Find<::Menu>();
    if (!m) return v;
    v.found = true;
    // Both close-up buttons stay null while their window is hidden; MenuBot takes a null giftClose
    // as the sign to reset its count.
    if (Shown(m->PrivacyPolicy)) v.termsAccept = Descendant(m->PrivacyPolicy, "AcceptButton");
    if (Shown(m->DailyGiftsWindow)) v.giftClose = Descendant(m->DailyGiftsWindow, "CloseButton");
    v.play = Object("PlayButton");
    return v;
}

const engine::GameObject* Observer::SlideShowContinue() const { return ContinueOf(Find<SlideShow>()); }

const engine::GameObject* Observer::ContinueOf(const SlideShow* show) {
    return show && show->_continueButton ? &show->_continueButton->gameObject() : nullptr;
}

namespace {

// A mass under half a gram rounds to 0 and so counts as no body.
bool HasBody(const engine::GameObject* o) { return Observer::Shown(o) && Observer::Grams(o) > 0; }
const engine::GameObject* ObjectOf(const engine::Component* c) { return c ? &c->gameObject() : nullptr; }

}  // namespace

// Fills the view from top to bottom, and later parts use earlier ones: the slip prop needs goods
// and banditsGroup, the tutor part needs scales. A null day gives an empty view. The pointers in
// both lists are dereferenced unchecked, so they must not be null.
Observer::DayView Observer::ReadDay(DayLogic* day, const std::vector<::NPCGiveQuest*>& characters,
                                     const std::vector<::SpyCandie*>& props) const {
    DayView v;
    if (!day) return v;
    v.day = day;
    v.scales = day->CurrentScales();
    v.started = day->DayStarted;
    v.banditAtCounter = day->BanditCustomer;
    v.banditsGroup = day->banditsThirdDay && Shown(&day->banditsThirdDay->gameObject());
    // ThatRandom is reported only while a client or bandit is there, so an object left in the
    // field between customers is not taken for goods.
    if ((day->HasClient || day->BanditCustomer) && HasBody(day->ThatRandom)) v.goods = day->ThatRandom;
    if (v.scales) {
        v.doneId = v.scales->DoneID;
        // Kilograms to whole grams: 0.005 becomes 5.
        v.accuracyGrams = static_cast<int>(std::lround(v.scales->Accurasy * 1000.0f));
    }
    if (v.banditAtCounter && !v.banditsGroup && v.goods) {
        engine::GameObject *candy = nullptr, *sauce = nullptr;
        // Sorts the props into two kinds by HotSauce; with several of one kind the last in the
        // list is kept.
        for (SpyCandie* p : props) (p->HotSauce ? sauce : candy) = &p->gameObject();
        const Bandit* bandit = day->banditsController ? day->banditsController->Current() : nullptr;
        // A visible candy comes first and suits whichever bandit is there; the sauce is considered
        // only without it, and only for Peper.
        if (Shown(candy)) v.slipProp = candy;
        else if (Shown(sauce) && bandit && bandit->BanditName == BanditName::Peper) v.slipProp = sauce;
    }
    const int item = day->CurrentItemID();
    // An item ID outside the price list, negative ones included, leaves the view's default price.
    if (item >= 0 && item < static_cast<int>(day->AvailablePrices.size())) v.price = day->AvailablePrices[item];
    v.confirm = ObjectOf(day->ConfirmButton);
    if (Shown(day->RateOurGame)) v.ratingLater = Descendant(day->RateOurGame, "Later");

    if (Tutor* t = day->tutor; t && Shown(&t->gameObject())) {
        TutorView tv;
        tv.phrase = t->i;
        Drag* drag = t->gr500 ? t->gr500->GetComponent<Drag>() : nullptr;
        if (Shown(t->gr500) && drag && drag->enabled()) tv.gr500 = t->gr500;
        // Asks about t->gr500, not tv.gr500, so the weight is still seen on the pan when its Drag
        // is disabled and it can no longer be moved.
        tv.gr500OnRight = v.scales && t->gr500 && PanOf(*v.scales, t->gr500) == Pan::Right;
        if (HasBody(t->TestCandy)) tv.testSweet = t->TestCandy;
        tv.testSweetOnLeft = v.scales && tv.testSweet && PanOf(*v.scales, t->TestCandy) == Pan::Left;
        tv.check = t->TutorBtn;
        tv.bubbles[0] = t->buble1;
        tv.bubbles[1] = t->buble2;
        // Some of these may be null, which the exclude list of CounterWeights allows.
        tv.notWeights = {t->Fake, t->TestCandy, t->gr500};
        v.tutor = tv;
    }
    for (BankirStartDay* b : {day->bankirSecondDay, day->bankirFourDay}) {
        if (!b || !Shown(&b->gameObject())) continue;
        BankerView bv;
        bv.bubble = ObjectOf(b->Buble);
        // The second child is taken as the refusal, hence the size test. Without visible answers
        // the banker is still listed, with its bubble alone.
        if (Shown(b->Answers) && b->Answers->children().size() >= 2) {
            const engine::GameObject* no = b->Answers->children()[1].get();
            engine::Button* button = ButtonIn(no);
            // Prefers the button found inside the answer and falls back to the answer object when
            // it holds none.
            bv.no = button ? &button->gameObject() : no;
        }
        v.bankers.push_back(bv);
    }
    if (v.banditsGroup)
        for (engine::Button* b : {day->banditsThirdDay->PepperBuble, day->banditsThirdDay->WolfBuble, day->banditsThirdDay->FlowerBuble})
            if (b) v.banditBubbles.push_back(&b->gameObject());
    for (NPCGiveQuest* npc : characters)
        if (Shown(npc->NPC) && npc->Buble) v.characterBubbles.push_back(&npc->Buble->gameObject());
    return v;
}

engine::Vec2 Observer::DropPoint(const Scales& scales, Pan pan) const {
    const Pot* pot = PotOf(scales, pan);
    if (!pot) return {};
    const std::size_t n = pot->objects.size();
    // Picks the place the next object would take: SoloPosition on an empty pan, Double[1] beside
    // one object, Triple[2] beside two. From three on it returns to SoloPosition and relies on the
    // greater height below.
    const engine::Transform* slot = n == 0 ? pot->SoloPosition : n == 1 ? pot->Double[1] : n == 2 ? pot->Triple[2] : pot->SoloPosition;
    engine::Vec2 p = WorldOf(&pot->gameObject());
    if (slot) {
        const engine::Vec3 s = slot->position();
        p = {s.x, s.y};
    } else {
        // Without a slot the pot's own position is raised instead: a pot at y 0 gives 1.15, and
        // 1.5 after the drop height for an empty pan.
        p.y += 1.15f;
    }
    // Let go a little above the slot, so the object falls into place; with three or more on the
    // pan it starts higher to clear them.
    p.y += n >= 3 ? 1.2f : 0.35f;
    return p;
}

engine::Vec2 Observer::OffPanPoint(const Scales& scales) const {
    // Measured from the spawn point, or from the scales themselves when none is set, then shifted
    // right and up.
    engine::Vec2 p = scales.Spawn ? WorldOf(&scales.Spawn->gameObject()) : WorldOf(&scales.gameObject());
    p.x += 0.6f;
    p.y += 0.3f;
    return p;
}

}  // namespace app::autoplay

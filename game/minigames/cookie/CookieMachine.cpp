/*
 * Runs the cookie screen from cutting a form to buying the result. Drawable reports changed pixels
 * through the static PaintedPixels, which also collects the pen colours, while sprinkles are
 * counted here; a routine turns both totals into the cost and decides whether the buy button
 * works. Choosing a colour and choosing a brush switch between glazing and sprinkling. SaveCookie
 * tests the collected colours and then empties the list, so the facts must be stored before that
 * point. ResetDough returns the dough, glaze, sprinkles and totals to their starting state.
 */
#include "game/minigames/cookie/CookieMachine.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/day/DayLogic.h"
#include "game/minigames/cookie/CookieChecks.h"
#include "game/minigames/cookie/Drawable.h"
#include "game/minigames/cookie/Palette.h"
#include "game/minigames/cookie/TransparencyCapture.h"
#include "game/minigames/small/SpecialCookie.h"
#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"

namespace {
// Static like _usedColors, so it outlives the component; Start and ResetDough must zero it or the
// next cookie would begin with the old cost.
float g_paintedPixels = 0;

// Used when collecting pen colours: only an exact repeat is dropped, so two nearly equal colours
// count as two entries in _usedColors. The quest tests use ApproximatelyEqual instead.
bool ExactlyEqual(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

void SetImageColour(engine::GameObject* o, float alpha) {
    if (!o) return;
    if (auto* image = o->GetComponent<engine::Image>()) image->color = {1, 1, 1, alpha};
}
engine::Image* ImageOf(engine::GameObject* o) { return o ? o->GetComponent<engine::Image>() : nullptr; }
void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

// The literal is split because a hex escape takes in every hex digit that follows, and the "a" of
// "andidate" is one. The bytes must stay as they are, or flags already saved under this key would
// no longer be found.
const char* const CookieMachine::kCandidateKey = "is\xD0\xA1" "andidateCookie";
std::vector<engine::Color> CookieMachine::_usedColors;

void SprinklingToping::Bind(engine::ClassBinder<SprinklingToping>& b) { b.field("Sprites", &SprinklingToping::Sprites); }
ENGINE_REGISTER_TYPE(SprinklingToping);

float CookieMachine::PaintedPixels() { return g_paintedPixels; }
// The pen colour is recorded whatever the value, even for 0. Code that resets the total must
// therefore clear _usedColors afterwards, not before, or the current pen would count as used on an
// unpainted cookie.
void CookieMachine::PaintedPixels(float value) {
    g_paintedPixels = value;
    for (const auto& c : _usedColors)
        if (ExactlyEqual(c, Drawable::Pen_Colour)) return;
    _usedColors.push_back(Drawable::Pen_Colour);
}

bool CookieMachine::IsCandidateCookie() { return SaveStore::GetInt(kCandidateKey) == 1; }
void CookieMachine::IsCandidateCookie(bool value) { SaveStore::SetInt(kCandidateKey, value ? 1 : 0); }

// The limit means a distance of 0.00001. One byte step in one channel is 1/255, about 0.0039,
// whose square of about 0.000015 is far above 1e-10, so neighbouring byte colours stay distinct.
bool CookieMachine::ApproximatelyEqual(const engine::Color& a, const engine::Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

bool CookieMachine::IsContainsColor(const std::vector<engine::Color>& colors, const engine::Color& color) {
    for (const auto& c : colors)
        if (ApproximatelyEqual(c, color)) return true;
    return false;
}

void CookieMachine::ResetStatics() {
    g_paintedPixels = 0;
    _usedColors.clear();
    SelectDrawingColor::Unsubscribe();
}

// Start cuts form 1 straight away, but CurrentForm stays 0 until that animation ends, which keeps
// buying off in the meantime.
void CookieMachine::Start() {
    engine::Time::timeScale(1);
    ChooseForm(1);
    if (BuyButton) BuyButton->interactable(false);
    _usedColors.clear();
    SelectDrawingColor::Unsubscribe();
    auto life = lifeToken();
    // The handler captures this, so it tests the life token first and touches nothing once the
    // token has expired.
    SelectDrawingColor::OnColorSelect += [this, life] {
        if (!life.expired()) OnColorSelected();
    };
    if (Glaze) Glaze->enabled(false);
    MakeSprinkingsParent();
    if (Money) Money->text(Format::F1(DayLogic::StoredMoney()));
    PaintedPixels(0);
    // Cleared again because PaintedPixels(0) has just recorded the current pen colour.
    _usedColors.clear();
    if (Strickers) Strickers->SetActive(SaveStore::GetInt("CandidateStickers") == 1);
    StartRoutine(CostUpdater());
    engine::LogInfo(std::string("CookieMachine: candidate cookie ") + (IsCandidateCookie() ? "1" : "0"));
}

// Glazing and sprinkling exclude each other: a colour enables the glaze and disables the dough's
// button, and SelectBrush does the reverse.
void CookieMachine::OnColorSelected() {
    if (CurrentForm == 0) return;  // a swatch only changes the pen
    if (Glaze) Glaze->enabled(true);
    DoughButton(CurrentForm, false);
}

// An index without a dough or a button is ignored, so callers can pass CurrentForm unchecked.
void CookieMachine::DoughButton(int index, bool interactable) {
    if (index < 0 || index >= static_cast<int>(Doughs.size()) || !Doughs[index]) return;
    if (auto* button = Doughs[index]->GetComponent<engine::Button>()) button->interactable(interactable);
}

// Clones the sprinkle template as a plain holder for the sprinkles, with its own renderer off so
// that it draws nothing. The old pointer is overwritten, so a previous holder must be destroyed
// first, as ResetDough does.
void CookieMachine::MakeSprinkingsParent() {
    if (!EmptySprinking) return;
    SprinkingsParent = engine::GameObject::Instantiate(&EmptySprinking->gameObject(),
                                                      SprinkingCanvas ? &SprinkingCanvas->transform() : nullptr);
    SprinkingsParent->name = "Sprinkles";
    SprinkingsParent->SetActive(true);
    if (auto* r = SprinkingsParent->GetComponent<engine::SpriteRenderer>()) r->enabled(false);
}

// Cuts form id, counted from 1 because dough 0 is the uncut one: with 4 doughs and 3 forms, ids 1
// to 3 are valid and id 2 uses Forms[1] with Doughs[2]. A call during a running animation is
// dropped, so two sequences never fight over the same objects.
void CookieMachine::ChooseForm(int id) {
    if (s.IsPlaying()) return;
    if (id < 1 || id > static_cast<int>(Forms.size()) || id >= static_cast<int>(Doughs.size())) return;
    engine::GameObject* form = Forms[id - 1];
    // Kept by value, since CurrentForm changes in the last step of the sequence.
    const int old = CurrentForm;
    s = engine::Tweens::Sequence();
    s.Call([this, form, id, old] {
        // The old dough is hidden before the others are shown. When old is 0 or equals id, the
        // same object is hidden and then shown again; the reverse order would leave it hidden.
        Show(Doughs[old], false);
        if (old < static_cast<int>(DoughsForSave.size())) Show(DoughsForSave[old], false);
        Show(Doughs[0], true);
        SetImageColour(Doughs[0], 1);
        Show(Doughs[id], true);
        if (id < static_cast<int>(DoughsForSave.size())) Show(DoughsForSave[id], true);
        // The new dough starts transparent and fades in while the uncut dough is still visible
        // beneath the animation.
        SetImageColour(Doughs[id], 0);
        Show(form, true);
        SetImageColour(form, 1);
        // Enlarged by a fifth so that the tween back to scale 1 looks like the cutter pressing
        // down.
        engine::Vec3 scale = form->transform().localScale();
        form->transform().localScale({scale.x * 1.2f, scale.y * 1.2f, scale.z});
    });
    s.Add(engine::Tweens::Scale(&form->transform(), engine::Vec3{1, 1, 1}, 0.25f));
    if (auto* img = ImageOf(form)) s.Add(engine::Tweens::Fade(img, 0, 0.25f));
    if (auto* img = ImageOf(Doughs[id])) s.With(engine::Tweens::Fade(img, 1, 0.25f));
    if (auto* img = ImageOf(Doughs[0])) s.Add(engine::Tweens::Fade(img, 0, 0.2f));
    // CurrentForm changes only here, after the white base matches the new shape. Until then
    // UpdateCost and OnColorSelected still see the old form.
    s.Call([this, form, id] {
        Show(form, false);
        Show(Doughs[0], false);
        if (!DoughsForSave.empty()) Show(DoughsForSave[0], false);
        SetWhiteBase(id);
        CurrentForm = id;
    });
    if (Glaze) Glaze->enabled(false);
    // Outside the queued steps, so this turns off the button of the form being left.
    DoughButton(CurrentForm, false);
}

// The id is stored unchecked; TapSparking tests it against Brushes before use.
void CookieMachine::SelectBrush(int id) {
    CurrentBrushID = id;
    if (Glaze) Glaze->enabled(false);
    DoughButton(CurrentForm, true);
}

// Drops one sprinkle of the selected brush at the pointer. The limit is tested before counting, so
// with 500 placed the 501st still goes down and the 502nd is refused.
void CookieMachine::TapSparking() {
    if (SprinkingsAmount > 500 || !EmptySprinking || !SprinkingsParent) return;
    if (CurrentBrushID < 0 || CurrentBrushID >= static_cast<int>(Brushes.size())) return;
    const auto& sprites = Brushes[CurrentBrushID].Sprites;
    engine::Camera* cam = engine::Camera::main();
    if (sprites.empty() || !cam) return;
    // Parented to the holder so that ResetDough can remove all sprinkles by destroying one object.
    engine::GameObject* sprinkle = engine::GameObject::Instantiate(&EmptySprinking->gameObject(), &SprinkingsParent->transform());
    sprinkle->SetActive(true);
    const engine::Vec2 world = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    sprinkle->transform().position({world.x, world.y, 0});
    sprinkle->transform().localRotation(static_cast<float>(engine::Random::Range(0, 360)));
    if (auto* r = sprinkle->GetComponent<engine::SpriteRenderer>()) {
        // Needed because a clone copies the template's state, which may have the renderer off.
        r->enabled(true);
        r->sprite = sprites[engine::Random::Range(0, static_cast<int>(sprites.size()))];
    }
    ++SprinkingsAmount;
    // One sprinkle from the brush at index 6 is enough; the flag then holds until ResetDough, and
    // SaveCookie stores it.
    if (CurrentBrushID == 6) isDeputatCookie = true;
}

// Polls four times a second in real time, so neither Drawable nor TapSparking has to report a
// price change and timeScale does not slow it.
engine::Routine CookieMachine::CostUpdater() {
    for (;;) {
        UpdateCost();
        co_await engine::WaitRealSeconds{0.25f};
    }
}

// 50000 changed pixels and 10 sprinkles cost 8 + 2 = 10. The money must be strictly more than the
// cost, so exactly 10 does not enable the button, and neither does any sum while no form is cut.
void CookieMachine::UpdateCost() {
    cost = PaintedPixels() * 0.00016f + SprinkingsAmount * 0.2f;
    if (Cost) Cost->text(Format::F1(cost));
    if (BuyButton) BuyButton->interactable(DayLogic::StoredMoney() > cost && CurrentForm != 0);
}

void CookieMachine::MarkSpecial(SpecialCookie* cookie, bool done) {
    if (cookie) cookie->IsDone(done);
}

// Charges the cost last worked out by UpdateCost. Affordability is not tested again here; it is
// decided there, through the button. Each fact is written whether true or false, so a later cookie
// replaces the results of an earlier one.
void CookieMachine::SaveCookie() {
    DayLogic::StoredMoney(DayLogic::StoredMoney() - cost);
    if (Money) Money->text(Format::F1(DayLogic::StoredMoney()));
    IsCandidateCookie(isDeputatCookie);
    // The size test comes first, so an unglazed cookie with an empty list gives false without
    // reading element 0.
    BlackCookie::isDone(_usedColors.size() == 1 && ApproximatelyEqual(_usedColors[0], Black));
    MarkSpecial(_flameCookie, IsContainsColor(_usedColors, _flameColor));
    MarkSpecial(_waterCookie, IsContainsColor(_usedColors, _waterColor));
    MarkSpecial(_dirtyCookie, IsContainsColor(_usedColors, _dirtyColor));
    MarkSpecial(_astroCookie, IsContainsColor(_usedColors, _darkBlueColor));
    // Exactly nine distinct colours; eight or ten fail.
    MarkSpecial(_artistCookie, _usedColors.size() == 9);
    // Both colours must occur, but others may be present too, unlike the single-colour test below.
    MarkSpecial(_catsCookie, IsContainsColor(_usedColors, _brownColor) && IsContainsColor(_usedColors, _whiteColor));
    MarkSpecial(_minimalCookie, _usedColors.size() == 1 && ApproximatelyEqual(_usedColors[0], _whiteColor));
    MarkSpecial(_gardenCookie, IsContainsColor(_usedColors, _greenColor));
    // Emptied only after the tests above, which all read it.
    _usedColors = {};
    SaveStore::SetInt("CandyCookie", 1);
    if (CookieSaver) CookieSaver->SaveCookieSprite();
}

// Starts a new cookie without reloading the scene. The order matters twice: the old holder is
// destroyed before a new one is made, and the colours are cleared after PaintedPixels(0), which
// adds the pen colour.
void CookieMachine::ResetDough() {
    if (Glaze) Glaze->ResetCanvas();
    if (SprinkingsParent) engine::GameObject::Destroy(SprinkingsParent);
    SprinkingsParent = nullptr;
    PaintedPixels(0);
    _usedColors = {};
    MakeSprinkingsParent();
    isDeputatCookie = false;
    SprinkingsAmount = 0;
    if (Glaze) Glaze->enabled(false);
    // Form 0 means uncut, so the next UpdateCost turns buying off.
    CurrentForm = 0;
    SetDough(0);
    // ChooseForm fades the uncut dough to transparent, so showing it again is not enough; its
    // alpha must return to 1.
    SetImageColour(Doughs.empty() ? nullptr : Doughs[0], 1);
}

// Hides everything first, so an id outside the lists leaves no dough shown. CurrentForm is left
// alone and is the caller's to set.
void CookieMachine::SetDough(int id) {
    for (auto* d : Doughs) Show(d, false);
    for (auto* d : DoughsForSave) Show(d, false);
    if (id >= 0 && id < static_cast<int>(Doughs.size())) Show(Doughs[id], true);
    if (id >= 0 && id < static_cast<int>(DoughsForSave.size())) Show(DoughsForSave[id], true);
}

// The base and the mask take the same sprite so that their outlines agree.
void CookieMachine::SetWhiteBase(int id) {
    if (id < 0 || id >= static_cast<int>(WhiteBases.size())) return;
    if (WhiteBase) WhiteBase->sprite = WhiteBases[id];
    if (Color_Mask) Color_Mask->sprite = WhiteBases[id];
}

void CookieMachine::ToMenu() {
    // Falls back to a fixed scene when no previous one was recorded, for instance when this scene
    // was opened first.
    const std::string back = SceneTransition::_PreviousSceneName.empty() ? "emptymenu" : SceneTransition::_PreviousSceneName;
    engine::SceneManager::LoadScene(back);
}

void CookieMachine::Bind(engine::ClassBinder<CookieMachine>& b) {
    b.field("Money", &CookieMachine::Money)
        .field("Cost", &CookieMachine::Cost)
        .field("BuyButton", &CookieMachine::BuyButton)
        .field("WhiteBase", &CookieMachine::WhiteBase)
        .field("Color_Mask", &CookieMachine::Color_Mask)
        .field("Glaze", &CookieMachine::Glaze)
        .field("Doughs", &CookieMachine::Doughs)
        .field("DoughsForSave", &CookieMachine::DoughsForSave)
        .field("Forms", &CookieMachine::Forms)
        .field("WhiteBases", &CookieMachine::WhiteBases)
        .field("Black", &CookieMachine::Black)
        .field("_flameCookie", &CookieMachine::_flameCookie)
        .field("_flameColor", &CookieMachine::_flameColor)
        .field("_waterCookie", &CookieMachine::_waterCookie)
        .field("_waterColor", &CookieMachine::_waterColor)
        .field("_dirtyCookie", &CookieMachine::_dirtyCookie)
        .field("_dirtyColor", &CookieMachine::_dirtyColor)
        .field("_astroCookie", &CookieMachine::_astroCookie)
        .field("_darkBlueColor", &CookieMachine::_darkBlueColor)
        .field("_artistCookie", &CookieMachine::_artistCookie)
        .field("_catsCookie", &CookieMachine::_catsCookie)
        .field("_brownColor", &CookieMachine::_brownColor)
        .field("_whiteColor", &CookieMachine::_whiteColor)
        .field("_minimalCookie", &CookieMachine::_minimalCookie)
        .field("_gardenCookie", &CookieMachine::_gardenCookie)
        .field("_greenColor", &CookieMachine::_greenColor)
        .field("Brushes", &CookieMachine::Brushes)
        .field("EmptySprinking", &CookieMachine::EmptySprinking)
        .field("SprinkingCanvas", &CookieMachine::SprinkingCanvas)
        .field("Strickers", &CookieMachine::Strickers)
        .field("CookieSaver", &CookieMachine::CookieSaver)
        .method("ChooseForm", &CookieMachine::ChooseForm)
        .method("SelectBrush", &CookieMachine::SelectBrush)
        .method("TapSparking", &CookieMachine::TapSparking)
        .method("UpdateCost", &CookieMachine::UpdateCost)
        .method("SaveCookie", &CookieMachine::SaveCookie)
        .method("ResetDough", &CookieMachine::ResetDough)
        .method("SetDough", &CookieMachine::SetDough)
        .method("SetWhiteBase", &CookieMachine::SetWhiteBase)
        .method("ToMenu", &CookieMachine::ToMenu)
        .checkOnLoad([](const CookieMachine& m, engine::ValidationReport& r) {
            // The lists run in parallel by dough index, except Forms, which has no entry for the
            // uncut dough: 4 doughs need 4 save doughs, 4 white bases and 3 forms. ChooseForm
            // relies on dough 0 existing.
            if (m.Doughs.empty()) r.Add("Doughs", "needs the plain dough at index 0");
            if (m.DoughsForSave.size() != m.Doughs.size()) r.Add("DoughsForSave", "must be as long as Doughs");
            if (m.WhiteBases.size() != m.Doughs.size()) r.Add("WhiteBases", "must be as long as Doughs");
            if (m.Forms.size() + 1 != m.Doughs.size()) r.Add("Forms", "needs one cutter for each cut dough");
        })
        .validate([](const CookieMachine& m, engine::ValidationReport& r) {
            const SpecialCookie* cookies[] = {m._flameCookie, m._waterCookie, m._dirtyCookie, m._astroCookie,
                                              m._artistCookie, m._catsCookie, m._minimalCookie, m._gardenCookie};
            // TargetCookie looks up its result by _name, so two cookies sharing a name would share
            // one answer. Problems are listed under _flameCookie whichever cookie causes them; the
            // quoted name tells which.
            std::set<std::string> names;
            for (const SpecialCookie* c : cookies) {
                if (!c) r.Add("_flameCookie", "every special cookie must be set");
                else if (c->_name.empty() || !names.insert(c->_name).second)
                    r.Add("_flameCookie", "special cookie names must be distinct and not empty ('" + c->_name + "')");
            }
        });
}
ENGINE_REGISTER_COMPONENT(CookieMachine);

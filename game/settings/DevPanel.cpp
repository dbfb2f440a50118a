/*
 * Lets developers edit the saved progress from inside the game and gates that on the build type.
 * ActivateDevPanel shows its Devpan object once the access code matches. DevPanel copies store
 * values into its input fields, and its Rewrite and Save methods parse the fields and write back
 * only text that is a valid number. The save store is the shared state: the panel keeps no copy of
 * the progress except what its fields show. QuesterTester and EventCameraFinder are small separate
 * helpers that act once, on waking.
 */
#include "game/settings/DevPanel.h"

#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/platform/AccessHash.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/progress/Format.h"
#include "game/minigames/cooking/Ingredient.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/NPCGiveQuest.h"

namespace {

// False as well when no engine is running, so the checks below then treat the build as a player's.
bool IsDeveloperBuild() {
    engine::Engine* e = engine::Engine::Current();
    return e && e->build().IsDeveloperBuild();
}

// A whole number, the whole text (surrounding spaces allowed).
bool ParseWhole(const std::string& text, int& out) {
    const auto b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    if (b == std::string::npos) return false;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    auto [p, ec] = std::from_chars(first, last, out);
    // from_chars stops at the first character it cannot use, so "12a" leaves p short of last and
    // is refused. A number too large for int fails through ec.
    return ec == std::errc() && p == last;
}

// A decimal number with '.' or ',' as the separator (the field stores '.'); finite only.
bool ParseDecimal(std::string text, float& out) {
    // Works on its own copy of the text. "1,5" is read as 1.5, while "1,234.5" becomes a text with
    // two dots and is refused.
    for (char& c : text)
        if (c == ',') c = '.';
    const auto b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    if (b == std::string::npos) return false;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    auto [p, ec] = std::from_chars(first, last, out);
    // from_chars also accepts "inf" and "nan", which isfinite turns away. In that case out has
    // already been written, so callers may use it only when this returns true.
    return ec == std::errc() && p == last && std::isfinite(out);
}

}  // namespace

DevPanel* DevPanel::Instance = nullptr;
std::function<void()> DevPanel::UnlockIngredientsHook;

void DevPanel::Awake() {
    // A surplus copy has to return before the lines below, or it would replace Instance and be
    // kept across scenes.
    if (!IsDeveloperBuild() || (Instance && Instance != this)) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::Engine::Get().KeepAcrossScenes(&gameObject());
    if (Panel) Panel->SetActive(isOpened);
}

void DevPanel::OnDestroy() {
    // A surplus copy is destroyed too, and it must not clear the pointer to the panel that stays.
    if (Instance == this) Instance = nullptr;
}

void DevPanel::Open() {
    // Works as a toggle: a second call hides the panel. The fields are refreshed in both cases.
    isOpened = !isOpened;
    if (Panel) Panel->SetActive(isOpened);
    Refresh();
}

void DevPanel::Refresh() {
    // Set without notifying, so that filling a field is not taken for an edit by the developer.
    if (CurrentDay) CurrentDay->SetTextWithoutNotify(Format::General(SaveStore::GetInt("Days")));
    if (CurrentMoney) CurrentMoney->SetTextWithoutNotify(Format::General(SaveStore::GetFloat("Money")));
    OnNPCChanged();
}

void DevPanel::RewriteDays() {
    int day = 0;
    // Text that does not parse leaves the stored day as it was; the field keeps the text until the
    // next Refresh.
    if (CurrentDay && ParseWhole(CurrentDay->text(), day)) SaveStore::SetInt("Days", day);
}

void DevPanel::RewriteMoney() {
    float money = 0;
    if (CurrentMoney && ParseDecimal(CurrentMoney->text(), money)) SaveStore::SetFloat("Money", money);
}

std::string DevPanel::SelectedNPC() const {
    // An empty ID stands for no selection; both callers test for it before they build a store key.
    if (!AllNPCs || AllNPCs->options.empty()) return {};
    return AllNPCs->options[static_cast<std::size_t>(AllNPCs->value())];
}

void DevPanel::OnNPCChanged() {
    const std::string id = SelectedNPC();
    // The key is the ID followed by "dtc": "Fox" reads "Foxdtc". SaveNPCDTC must build the same
    // key, or edits would not show up here.
    if (NPCDayToCome && !id.empty()) NPCDayToCome->SetTextWithoutNotify(Format::General(SaveStore::GetInt(id + "dtc")));
}

void DevPanel::SaveNPCDTC() {
    const std::string id = SelectedNPC();
    int day = 0;
    if (!id.empty() && NPCDayToCome && ParseWhole(NPCDayToCome->text(), day)) SaveStore::SetInt(id + "dtc", day);
}

void DevPanel::OpenCookieTron() { SaveStore::SetInt("CookietronButton", 1); }
void DevPanel::OpenKitchen() { SaveStore::SetInt("KitchenButton", 1); }

void DevPanel::UnlockAllIngredients() {
    {
        // The inner block ends the batch before the hook is called, so the hook runs after the
        // unlocking, outside the batch.
        SaveStore::Batch batch;
        for (const Cooking::Ingredient* i : AllIngredients)
            if (i) i->Unlock();
    }
    if (UnlockIngredientsHook) UnlockIngredientsHook();
}

void DevPanel::KillAllBandits() {
    SaveStore::Batch batch;
    for (const char* key : {"Bush", "Wolf", "Peper"}) SaveStore::SetInt(key, 1);
}

void DevPanel::CallOrganizer() { SaveStore::SetInt("CallOrganizer", 1); }

void DevPanel::SetTimeScale(int val) {
    // 0 is accepted; a negative value is ignored and the current scale stays.
    if (val >= 0) engine::Time::timeScale(static_cast<float>(val));
}

void DevPanel::Bind(engine::ClassBinder<DevPanel>& b) {
    // The bound names are separate strings, so renaming a member does not rename what is
    // registered here.
    b.field("Panel", &DevPanel::Panel)
        .field("AllNPCs", &DevPanel::AllNPCs)
        .field("NPCDayToCome", &DevPanel::NPCDayToCome)
        .field("CurrentDay", &DevPanel::CurrentDay)
        .field("CurrentMoney", &DevPanel::CurrentMoney)
        .field("AllIngredients", &DevPanel::AllIngredients)
        .method("Open", &DevPanel::Open)
        .method("Refresh", &DevPanel::Refresh)
        .method("RewriteDays", &DevPanel::RewriteDays)
        .method("RewriteMoney", &DevPanel::RewriteMoney)
        .method("OnNPCChanged", &DevPanel::OnNPCChanged)
        .method("SaveNPCDTC", &DevPanel::SaveNPCDTC)
        .method("OpenCookieTron", &DevPanel::OpenCookieTron)
        .method("OpenKitchen", &DevPanel::OpenKitchen)
        .method("UnlockAllIngredients", &DevPanel::UnlockAllIngredients)
        .method("KillAllBandits", &DevPanel::KillAllBandits)
        .method("CallOrganizer", &DevPanel::CallOrganizer)
        .method("SetTimeScale", &DevPanel::SetTimeScale);
}
ENGINE_REGISTER_COMPONENT(DevPanel);

void ActivateDevPanel::Awake() {
    // The access field exists only in developer builds.
    if (!IsDeveloperBuild()) gameObject().SetActive(false);
}

void ActivateDevPanel::CheckPass(std::string Pass) {
    // Empty text returns before the comparison, so leaving the field blank starts no wait.
    if (!IsDeveloperBuild() || Pass.empty()) return;
    // Unscaled time keeps the wait the same length whatever SetTimeScale has set.
    const double now = engine::Time::unscaledTimeAsDouble();
    // A code entered during the wait is neither compared nor extends it. After a wrong code at 10
    // s, one at 12.9 s is dropped and one at 13 s is compared again.
    if (now < _refusedUntil) return;
    if (!engine::AccessCodeMatches(Pass, engine::Engine::Get().build().GetString("developerAccessHash"))) {
        _refusedUntil = now + kRetryDelaySeconds;
        return;
    }
    if (Devpan) Devpan->SetActive(true);
}

void ActivateDevPanel::Bind(engine::ClassBinder<ActivateDevPanel>& b) {
    b.field("Devpan", &ActivateDevPanel::Devpan);
    b.method("CheckPass", &ActivateDevPanel::CheckPass);
}
ENGINE_REGISTER_COMPONENT(ActivateDevPanel);

bool QuesterTester::InEditor = false;

void QuesterTester::Awake() {
    if (!InEditor || !Quest) return;
    const int day = engine::Random::Range(2000, 3000);
    // The quest and "Days" get the same number, which makes the drawn day both the arrival day and
    // the current one.
    Quest->DayToCome(day);
    SaveStore::SetInt("Days", day);
}

void QuesterTester::Bind(engine::ClassBinder<QuesterTester>& b) { b.field("Quest", &QuesterTester::Quest); }
ENGINE_REGISTER_COMPONENT(QuesterTester);

void EventCameraFinder::Awake() {
    // Every canvas of this engine places itself and takes the pointer through the main camera;
    // this only reports a canvas left without one.
    if (_canvas && !engine::Camera::main()) engine::LogWarning("EventCameraFinder: '" + gameObject().path() + "' has no main camera");
}

void EventCameraFinder::Bind(engine::ClassBinder<EventCameraFinder>& b) { b.field("_canvas", &EventCameraFinder::_canvas); }
ENGINE_REGISTER_COMPONENT(EventCameraFinder);

/*
 * Waits for the boiler's Cooked event and loads the slide-show scene once the save data holds the
 * whole set of sweets. The boiler writes a sweet's key before it fires the event, so the check
 * already counts the one just cooked.
 */
#include "game/minigames/cooking/CookingEnded.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Engine.h"
#include "game/minigames/cooking/Boiler.h"
#include "game/progress/SaveStore.h"

void CookingEnded::Awake() {
    if (!_boiler) return;
    _boilerLife = _boiler->lifeToken();
    _onCooked = _boiler->Cooked += [this] { CheckForAllCandiesRestored(); };
}

void CookingEnded::OnDestroy() {
    // The raw pointer stays non-null after the boiler is gone; the expired token is what shows
    // that it must not be touched.
    if (_boiler && !_boilerLife.expired()) _boiler->Cooked -= _onCooked;
}

bool CookingEnded::AllCandiesRestored() {
    // The test is for exactly 1, so a missing key or a stored 2 counts as not restored.
    for (int i = 0; i <= 10; ++i)
        if (SaveStore::GetInt("Candy" + std::to_string(i)) != 1) return false;
    return SaveStore::GetInt("Candy15") == 1;
}

void CookingEnded::CheckForAllCandiesRestored() {
    if (AllCandiesRestored()) LoadSlideShow();
}

// Once per kitchen visit: a second cook in the same frame asks for nothing more.
void CookingEnded::LoadSlideShow() {
    if (_loading) return;
    _loading = true;
    engine::SceneManager::LoadScene(kSlideShow);
}

void CookingEnded::Bind(engine::ClassBinder<CookingEnded>& b) {
    b.field("_boiler", &CookingEnded::_boiler);
    b.method("CheckForAllCandiesRestored", &CookingEnded::CheckForAllCandiesRestored);
    b.method("LoadSlideShow", &CookingEnded::LoadSlideShow);
    b.validate([](const CookingEnded& c, engine::ValidationReport& r) {
        if (!c._boiler) r.Add("_boiler", "no boiler: the secret room never opens");
    });
}
ENGINE_REGISTER_COMPONENT(CookingEnded);

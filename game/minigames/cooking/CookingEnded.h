#pragma once
#include <memory>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Cooking {
class Boiler;
}

// After each successful cook: when every sweet the factory took is back on sale, the secret room
// under the kitchen opens ("ToChamberOfSecrets").
class CookingEnded : public engine::Component {
public:
    Cooking::Boiler* _boiler = nullptr;

    static constexpr const char* kSlideShow = "ToChamberOfSecrets";

    // "Candy0" to "Candy10" and "Candy15" all read 1.
    static bool AllCandiesRestored();
    void CheckForAllCandiesRestored();
    void LoadSlideShow();

    void Awake() override;
    void OnDestroy() override;
    static void Bind(engine::ClassBinder<CookingEnded>& b);

private:
    engine::Event<>::Token _onCooked = 0;
    std::weak_ptr<void> _boilerLife;  // the boiler may go first when the scene ends
    bool _loading = false;
};

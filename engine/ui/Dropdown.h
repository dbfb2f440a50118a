#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BoundEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

// A choice among options. A click opens a list under the top canvas object (so it draws over
// the rest of that canvas): a full-screen transparent blocker that closes it, and a panel with
// one Button + Text per option below the dropdown (above it when there is no room below).
// Clicking an option selects it and closes the list; the list objects are destroyed on closing.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    std::vector<std::string> options;
    Text* captionText = nullptr;
    BoundEventT<int> onValueChanged;

    // The look of the list (canvas units and colours).
    float itemHeight = 60;
    int itemFontSize = 32;
    Color listColor{1, 1, 1, 1};
    Color itemColor{1, 1, 1, 1};
    Color selectedItemColor{0.85f, 0.85f, 0.85f, 1};
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1};

    // The selected index, clamped to the options (0 when there are none).
    int value() const { return _value; }
    void value(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    // Captions the selected option again (after the options changed).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isShown() const;
    GameObject* list() const { return isShown() ? _list : nullptr; }

    void OnPointerClick(const PointerEventData& e) override;
    static void Bind(ClassBinder<Dropdown>& b);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    int Clamp(int v) const;
    void SetValue(int v) { value(v); }

    int _value = 0;
    GameObject* _list = nullptr;
    GameObject* _blocker = nullptr;
    std::weak_ptr<void> _listLife, _blockerLife;
};

}  // namespace engine

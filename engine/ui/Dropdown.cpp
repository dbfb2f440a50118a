/*
 * Opens a list of options on demand and turns a click into a selection. Show builds a blocker and
 * a panel of buttons under the outermost canvas object, and their listeners lead back to value and
 * Hide. Both pop-up objects are held as a raw pointer paired with a life token, and the token is
 * tested before the pointer is used, because the objects can be destroyed from elsewhere. A
 * selection made through Set is clamped and captioned before onValueChanged is raised.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Keeps walking after a match, so with nested canvases the outermost one wins. Returns null when
// no ancestor has both a Canvas and a RectTransform.
GameObject* TopCanvasObject(GameObject& from) {
    GameObject* top = nullptr;
    for (GameObject* o = &from; o; o = o->parent())
        if (o->GetComponent<Canvas>() && o->rectTransform()) top = o;
    return top;
}

RectTransform& NewRect(const std::string& name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                       Vec2 position, Vec2 size) {
    GameObject* o = GameObject::Create(name, &parent, true);
    RectTransform& r = *o->rectTransform();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

// Takes both by reference so that pointer and token are cleared together. An expired token means
// the object is gone and must not be dereferenced. Destruction is queued, so the object is
// deactivated first to take it out of use at once.
void DropObject(GameObject*& o, std::weak_ptr<void>& life) {
    if (o && !life.expired() && !o->destroyQueued()) {
        o->SetActive(false);
        GameObject::Destroy(o);
    }
    o = nullptr;
    life.reset();
}

}  // namespace

int Dropdown::Clamp(int v) const {
    // Without this return, std::clamp would get an upper bound of -1 below its lower bound of 0,
    // which is undefined.
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::Set(int v, bool notify) {
    // Clamping comes before the comparison: with 3 options, 7 becomes 2, and if 2 is already
    // selected nothing changes and no event is raised.
    v = Clamp(v);
    if (v == _value) return;
    _value = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
    // The options may have shrunk since the last call. Clamping here keeps the index valid for the
    // lookup below, and raises no event.
    _value = Clamp(_value);
    if (!captionText) return;
    std::string caption = options.empty() ? std::string() : options[_value];
    if (captionText->text() != caption) captionText->text(caption);
}

bool Dropdown::isShown() const { return _list && !_listLife.expired() && !_list->destroyQueued(); }

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (isShown())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    // A second list would overwrite the pointers to the first, which Hide could then no longer
    // remove.
    if (isShown() || !isActiveAndEnabled()) return;
    GameObject* top = TopCanvasObject(gameObject());
    RectTransform* self = gameObject().rectTransform();
    if (!top || !self) {
        LogWarning("Dropdown '" + gameObject().path() + "' needs a RectTransform under a canvas object with a RectTransform");
        return;
    }
    RectTransform& root = *top->rectTransform();
    Rect cr = root.WorldRect();
    Vec2 cs = root.size();
    // World units per canvas unit. A canvas 800 units wide with a world width of 1600 gives 2, so
    // a dropdown 300 wide in world units gets a list 150 wide. The fallback to 1 keeps the
    // divisions below defined.
    float sx = cs.x != 0 && cr.w != 0 ? cr.w / cs.x : 1, sy = cs.y != 0 && cr.h != 0 ? cr.h / cs.y : 1;
    Rect dr = self->WorldRect();
    std::weak_ptr<void> life = lifeToken();

    // The blocker covers more than the canvas so the side bars of wide screens close it too.
    RectTransform& blocker = NewRect("Dropdown Blocker", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {cs.x * 4, cs.y * 4});
    _blocker = &blocker.gameObject();
    _blockerLife = _blocker->lifeToken();
    // Alpha 0 hides the blocker, while raycastTarget keeps its default of true so that it still
    // takes the pointer.
    _blocker->AddComponent<Image>()->color = {0, 0, 0, 0};
    _blocker->AddComponent<Button>()->onClick.AddListener([this, life] {
        if (!life.expired()) Hide();
    });

    // In the top canvas object's units, from its bottom left.
    const int n = static_cast<int>(options.size());
    float width = dr.w / sx, height = itemHeight * n;
    float left = (dr.x - cr.x) / sx, below = (dr.y - cr.y) / sy, above = (dr.y + dr.h - cr.y) / sy;
    // Opens upwards only if the list doesn't fit below and does fit above. Five items of 60 need
    // 300: with below at 200, above at 260 and a canvas 1080 high, 200 - 300 is negative and 560
    // fits, so it goes up.
    bool up = below - height < 0 && above + height <= cs.y;
    RectTransform& list = NewRect("Dropdown List", root, {0, 0}, {0, 0}, {0, up ? 0.0f : 1.0f},
                                  {left, up ? above : below}, {width, height});
    _list = &list.gameObject();
    _listLife = _list->lifeToken();
    _list->AddComponent<Image>()->color = listColor;
    for (int i = 0; i < n; ++i) {
        RectTransform& item = NewRect("Item " + std::to_string(i), list, {0, 1}, {1, 1}, {0.5f, 1}, {0, -itemHeight * i}, {0, itemHeight});
        item.gameObject().AddComponent<Image>()->color = i == _value ? selectedItemColor : itemColor;
        item.gameObject().AddComponent<Button>()->onClick.AddListener([this, life, i] {
            if (life.expired()) return;
            // Picking the option already selected raises no event and just closes the list.
            value(i);
            Hide();
        });
        RectTransform& label = NewRect("Text", item, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Text* t = label.gameObject().AddComponent<Text>();
        t->fontSize = itemFontSize;
        t->color = itemTextColor;
        t->text(options[i]);
    }
}

void Dropdown::Hide() {
    DropObject(_list, _listLife);
    DropObject(_blocker, _blockerLife);
}

void Dropdown::Awake() {
    Selectable::Awake();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

// The value field is bound straight to _value, bypassing Set; Awake clamps it and fills the
// caption.
void Dropdown::Bind(ClassBinder<Dropdown>& b) {
    b.base<Selectable>()
        .field("options", &Dropdown::options)
        .field("value", &Dropdown::_value)
        .field("captionText", &Dropdown::captionText)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("itemFontSize", &Dropdown::itemFontSize)
        .field("listColor", &Dropdown::listColor)
        .field("itemColor", &Dropdown::itemColor)
        .field("selectedItemColor", &Dropdown::selectedItemColor)
        .field("itemTextColor", &Dropdown::itemTextColor)
        .method("SetValue", &Dropdown::SetValue)
        .method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .method("Show", &Dropdown::Show)
        .method("Hide", &Dropdown::Hide);
}
ENGINE_REGISTER_COMPONENT(Dropdown);

}  // namespace engine

// Scene-data bindings of the drawable user-interface components.
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

// Pixels per canvas unit, based on a height of 1080. A screen 2160 high with a fit factor of 1
// gives 2, and a factor of 0.5 doubles that to 4. The width counts only through the main camera;
// without a camera the factor is 1.
float Canvas::ScaleFor(int screenWidth, int screenHeight) {
    const Camera* cam = Camera::main();
    const float fit = cam ? cam->FitFactor(screenWidth, screenHeight) : 1.0f;
    return screenHeight / 1080.0f / fit;
}

void Canvas::Bind(ClassBinder<Canvas>& b) {
    DefineEnum<CanvasPlacement>({{"OverWorld", CanvasPlacement::OverWorld}, {"InWorld", CanvasPlacement::InWorld}});
    b.field("sortingOrder", &Canvas::sortingOrder).field("placement", &Canvas::placement);
}
ENGINE_REGISTER_COMPONENT(Canvas);

void CanvasGroup::Bind(ClassBinder<CanvasGroup>& b) {
    b.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
ENGINE_REGISTER_COMPONENT(CanvasGroup);

// Multiplies the alpha of the enabled groups on this object and its parents into the colour's own:
// alpha 1 under two groups of 0.5 gives 0.25. Red, green and blue are left as they are.
Color Graphic::EffectiveColor() const {
    Color c = color;
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) c.a *= g->alpha;
    return c;
}

void Graphic::Bind(ClassBinder<Graphic>& b) {
    b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

ENGINE_REGISTER_COMPONENT(Graphic);

void Image::Bind(ClassBinder<Image>& b) {
    DefineEnum<ImageType>({{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    DefineEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}});
    b.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("imageType", &Image::type)  // "type" names the component in scene data
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("preserveAspect", &Image::preserveAspect);
}
ENGINE_REGISTER_COMPONENT(Image);

namespace {
// A static inside a function is built on first use, so the filter can be set or read during static
// initialisation in any order.
Text::AssignFilter& TextAssignFilter() {
    static Text::AssignFilter filter;
    return filter;
}
}  // namespace

// Affects later assignments only; labels keep the text they already store until it is assigned
// again.
void Text::SetAssignFilter(AssignFilter filter) { TextAssignFilter() = std::move(filter); }

// Listeners receive the filtered text. The event is raised even if the text is unchanged, so
// assigning the same text makes a typewriter start over.
void Text::text(const std::string& value) {
    const AssignFilter& filter = TextAssignFilter();
    _text = filter ? filter(value) : value;
    textChanged.Invoke(_text);
}

// Removes only the known tags and copies everything else, so "<b>Hi</b> <i>" becomes "Hi <i>". The
// value after "color=" is not checked.
std::string Text::StripTags(const std::string& rich) {
    std::string out;
    for (std::size_t i = 0; i < rich.size(); ++i) {
        if (rich[i] == '<') {
            auto close = rich.find('>', i);
            // Without a closing bracket the tag is empty and matches nothing, so the '<' is kept
            // as a letter.
            std::string tag = close == std::string::npos ? "" : rich.substr(i + 1, close - i - 1);
            if (tag == "b" || tag == "/b" || tag == "/color" || tag.rfind("color=", 0) == 0) {
                // Moves to the '>', and the loop's increment then steps past it.
                i = close;
                continue;
            }
        }
        out += rich[i];
    }
    return out;
}

// With richText off the tags are ordinary letters, so they count towards the typing time.
std::string Text::plainText() const { return richText ? StripTags(_text) : _text; }

void Text::Bind(ClassBinder<Text>& b) {
    DefineEnum<TextAlignment>({{"TopLeft", TextAlignment::TopLeft}, {"Top", TextAlignment::Top}, {"TopRight", TextAlignment::TopRight},
                               {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right},
                               {"BottomLeft", TextAlignment::BottomLeft}, {"Bottom", TextAlignment::Bottom}, {"BottomRight", TextAlignment::BottomRight}});
    b.base<Graphic>()
        .field("fontSize", &Text::fontSize)
        .field("bold", &Text::bold)
        .field("richText", &Text::richText)
        .field("autoSize", &Text::autoSize)
        .field("alignment", &Text::alignment)
        .field("maxVisibleCharacters", &Text::maxVisibleCharacters);
    // Text is loaded through the setter instead of a plain field, so the assign filter and
    // textChanged apply to scene data as well.
    b.info().fields.push_back(FieldInfo{"text", "string", [](void* obj, const Json& v, LoadContext& ctx) {
        std::string s;
        detail::ReadValue(s, v, ctx);
        static_cast<Text*>(obj)->text(s);
    }});
}
ENGINE_REGISTER_COMPONENT(Text);

}  // namespace engine

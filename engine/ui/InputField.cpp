/*
 * Keeps a filtered string and the state of one edit. Text from typing, from callers and from the
 * bound field passes through Accept, then Refresh shows it. _focused marks a running edit:
 * OnSelect starts it, keys and typed text are ignored without it, and EndEdit closes it. Several
 * paths can reach EndEdit for the same edit, and the flag makes sure onEndEdit is raised once.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The length of the UTF-8 sequence a lead byte starts (0: not a lead byte).
int SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong encodings, so they are not valid lead bytes.
    if ((c & 0xE0) == 0xC0) return c >= 0xC2 ? 2 : 0;
    if ((c & 0xF0) == 0xE0) return 3;
    // Lead bytes above 0xF4 would encode values past U+10FFFF.
    if ((c & 0xF8) == 0xF0) return c <= 0xF4 ? 4 : 0;
    return 0;
}

}  // namespace

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte letter counts once.
int InputField::CodePointCount(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Drops trailing continuation bytes, then the lead byte: 61 C3 A9 loses A9 and C3 and leaves 61.
// An empty string stays empty.
void InputField::RemoveLastCodePoint(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty()) s.pop_back();
}

// Judges each character against what has been accepted so far. For DecimalNumber, "-1,5.2" onto an
// empty text gives "-1.52": the comma is stored as a dot, and the later dot is dropped because one
// is already there.
std::string InputField::Accept(const std::string& current, const std::string& typed) const {
    std::string out = current;
    int count = CodePointCount(out);
    for (std::size_t i = 0; i < typed.size();) {
        const unsigned char lead = static_cast<unsigned char>(typed[i]);
        int len = SequenceLength(lead);
        // The length check must come first, since the loop below reads the following bytes.
        bool whole = len > 0 && i + len <= typed.size();
        for (int k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(typed[i + k]) & 0xC0) == 0x80;
        if (!whole) {  // a broken sequence: skip the byte
            ++i;
            continue;
        }
        std::string ch = typed.substr(i, len);
        // Advances before the filters, because each continue below relies on the character having
        // been consumed.
        i += len;
        if (len == 1 && (lead < 0x20 || lead == 0x7F)) continue;
        if (characterLimit > 0 && count >= characterLimit) break;
        if (contentType != ContentType::Standard) {
            const bool digit = len == 1 && lead >= '0' && lead <= '9';
            const bool minus = len == 1 && lead == '-' && out.empty();
            const bool separator = contentType == ContentType::DecimalNumber && len == 1 && (lead == '.' || lead == ',') &&
                                   out.find('.') == std::string::npos;
            if (!digit && !minus && !separator) continue;
            if (separator) ch = ".";
        }
        out += ch;
        ++count;
    }
    return out;
}

void InputField::SetText(const std::string& value, bool notify) {
    // Filters from an empty start, so the whole value is checked again, including text that was
    // accepted under an earlier limit or content type.
    std::string v = Accept("", value);
    if (v == _text) {
        Refresh();
        return;
    }
    // The text and its display are updated before the event, so listeners see the new state.
    _text = v;
    Refresh();
    if (notify) onValueChanged.Invoke(_text);
}

void InputField::Refresh() {
    if (textComponent && textComponent->text() != _text) textComponent->text(_text);
    ShowGraphic(placeholder, _text.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    EventSystem::SetSelectedGameObject(&gameObject());
    // Covers the case where selecting did not start the edit through OnSelect, such as when the
    // object was already selected.
    if (!_focused) OnSelect();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    if (EventSystem::currentSelectedGameObject() == &gameObject()) EventSystem::SetSelectedGameObject(nullptr);
    EndEdit();
}

void InputField::EndEdit() {
    if (!_focused) return;
    // Cleared before the event, so a listener that ends the edit again returns at the check above.
    _focused = false;
    onEndEdit.Invoke(_text);
}

void InputField::OnSelect() {
    if (_focused || !IsInteractable()) return;
    _focused = true;
    _textAtFocus = _text;
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::OnKeyDown(Key key) {
    if (!_focused || !IsInteractable()) return;
    switch (key) {
        case Key::Backspace: {
            std::string v = _text;
            // On an empty text this changes nothing, and SetText then raises no event.
            RemoveLastCodePoint(v);
            SetText(v, true);
            break;
        }
        case Key::Enter: DeactivateInputField(); break;
        case Key::Escape:
            // Restoring raises onValueChanged if the text differs, and onEndEdit follows with the
            // restored text.
            SetText(_textAtFocus, true);
            DeactivateInputField();
            break;
        default: break;
    }
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!_focused || !IsInteractable()) return;
    SetText(Accept(_text, utf8), true);
}

void InputField::Awake() {
    Selectable::Awake();
    // The bound text field writes _text directly, so the loaded value is filtered here, without an
    // event.
    _text = Accept("", _text);
    Refresh();
}

void InputField::OnDisable() {
    // Gives up the selection so that keys don't keep going to a disabled field. An edit still
    // running ends here and raises onEndEdit.
    if (EventSystem::currentSelectedGameObject() == &gameObject()) EventSystem::SetSelectedGameObject(nullptr);
    EndEdit();
    Selectable::OnDisable();
}

void InputField::Bind(ClassBinder<InputField>& b) {
    DefineEnum<ContentType>({{"Standard", ContentType::Standard},
                             {"IntegerNumber", ContentType::IntegerNumber},
                             {"DecimalNumber", ContentType::DecimalNumber}});
    b.base<Selectable>()
        .field("text", &InputField::_text)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("contentType", &InputField::contentType)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .method("SetText", &InputField::SetTextBound)
        .method("ActivateInputField", &InputField::ActivateInputField)
        .method("DeactivateInputField", &InputField::DeactivateInputField);
}
ENGINE_REGISTER_COMPONENT(InputField);

}  // namespace engine

#pragma once
#include <string>

#include "engine/core/BoundEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

enum class ContentType { Standard, IntegerNumber, DecimalNumber };

// A one-line text entry. A press on it selects it and starts the edit; typed text (TextInput
// events) is appended at the end, Backspace removes the last letter (a whole UTF-8 sequence),
// Enter or a press elsewhere ends the edit and raises onEndEdit; Escape restores the text the
// edit started with and ends it. Control characters are never taken; IntegerNumber takes digits
// and a leading '-', DecimalNumber also one separator ('.' or ',', stored as '.'). characterLimit
// counts letters (code points), 0 for none. The text is shown in textComponent; placeholder is
// shown while the text is empty.
class InputField : public Selectable,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IKeyDownHandler,
                   public ITextInputHandler {
public:
    const std::string& text() const { return _text; }
    // Filtered by the content type and limited like typed text; notifies onValueChanged.
    void text(const std::string& value) { SetText(value, true); }
    void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }

    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    BoundEventT<std::string> onValueChanged;
    BoundEventT<std::string> onEndEdit;

    bool isFocused() const { return _focused; }
    // Selects the field and starts an edit (when interactable).
    void ActivateInputField();
    // Ends the edit, raising onEndEdit.
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnKeyDown(Key key) override;
    void OnTextInput(const std::string& utf8) override;

    // What the content type and limit leave of a text appended to the current one.
    std::string Accept(const std::string& current, const std::string& typed) const;
    static int CodePointCount(const std::string& utf8);
    static void RemoveLastCodePoint(std::string& utf8);

    static void Bind(ClassBinder<InputField>& b);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void SetText(const std::string& value, bool notify);
    void EndEdit();
    void Refresh();
    void SetTextBound(std::string value) { text(value); }

    std::string _text;
    std::string _textAtFocus;
    bool _focused = false;
};

}  // namespace engine

#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A UTF-8 label with rich-text tags <b>...</b> and <color=#RRGGBB>...</color>, wrapped inside
// its rectangle. maxVisibleCharacters (-1: all) limits the letters shown, for typing.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return _text; }
    void text(const std::string& value);
    int fontSize = 36;
    bool bold = false;
    bool richText = true;
    bool autoSize = false;  // shrinks the font until the text fits
    TextAlignment alignment = TextAlignment::Center;
    int maxVisibleCharacters = -1;

    // Raised when the text is assigned (the typewriter listens).
    Event<const std::string&> textChanged;
    // The text without rich-text tags.
    std::string plainText() const;
    static std::string StripTags(const std::string& rich);

    // Every assigned text passes through the filter first (none by default). The game uses it
    // to keep labels in the chosen language.
    using AssignFilter = std::function<std::string(const std::string&)>;
    static void SetAssignFilter(AssignFilter filter);

    static void Bind(ClassBinder<Text>& b);

private:
    std::string _text;
};

}  // namespace engine

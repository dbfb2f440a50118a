#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/TypewriterPause.h"

namespace engine {

class Text;

// Types the text of the Text on the same object letter by letter. Assigning a text starts
// typing it at `speed` letters a second, through Text::maxVisibleCharacters (code points of the
// visible text; rich-text tags take no time), with extra pauses after punctuation. Runs at
// FramePoint::Typewriters.
class Typewriter : public Component {
public:
    float speed = 30;
    std::vector<TypewriterPause> pauses = DefaultPauses();
    bool unscaledTime = false;
    // Types the text the label already has when the typewriter first wakes.
    bool typeInitialText = true;

    BoundEvent onTypingStarted;
    BoundEvent onTextShown;
    Event<> typingStarted;
    Event<> textShown;

    bool isTyping() const { return _typing; }
    // Shows the rest at once and raises text shown (only while typing).
    void Skip();
    int visibleCount() const { return _visible; }
    int totalCount() const { return static_cast<int>(_times.size()); }
    double typingTime() const { return _elapsed; }

    static std::vector<TypewriterPause> DefaultPauses();
    // The typing time at which each letter of a visible text shows: a letter takes 1/speed
    // seconds; a pause character adds its pause before the next letter, once for a run of pause
    // characters, and not for '.' or ',' between digits.
    static std::vector<double> RevealTimes(const std::u32string& letters, float speed, const std::vector<TypewriterPause>& pauses);
    // Code points of UTF-8 text; a broken byte counts as one letter.
    static std::u32string DecodeUtf8(const std::string& text);

    // One frame of typing. Called by the module.
    void Tick(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Bind(ClassBinder<Typewriter>& b);

private:
    Text* Label() const;
    void OnTextAssigned();
    void StartTyping();
    void Finish(bool raiseShown);

    Text* _label = nullptr;
    std::weak_ptr<void> _labelLife;
    std::uint64_t _labelToken = 0;
    bool _typing = false;
    bool _pending = false;
    double _elapsed = 0;
    std::int64_t _startFrame = -1;
    std::vector<double> _times;
    int _visible = 0;
};

}  // namespace engine

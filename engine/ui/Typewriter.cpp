/*
 * Reveals a label's text over time. Assigning a text raises the label's event, which leads to
 * StartTyping; that computes one reveal time per letter, and Tick then compares those times with
 * the elapsed time and raises maxVisibleCharacters. Finish ends the typing by lifting the limit.
 * If the object is inactive when a text arrives, _pending holds the typing back until OnEnable.
 */
#include "engine/ui/Typewriter.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/TypewriterModule.h"

namespace engine {
namespace {

// sets[i] must be the decoded characters of pauses[i]. When a character is in several entries, the
// first entry wins.
float PauseAfter(char32_t c, const std::vector<TypewriterPause>& pauses, const std::vector<std::u32string>& sets) {
    for (std::size_t i = 0; i < pauses.size(); ++i)
        if (sets[i].find(c) != std::u32string::npos) return pauses[i].seconds;
    return 0;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u00A0'; }

// How many letters show when typing starts: up to and including the first that is not blank.
int FirstShown(const std::u32string& letters) {
    // For two blanks followed by "Hi" the result is 3. A text of blanks alone gives its full
    // length, because the minimum stops the count from passing the end.
    std::size_t i = 0;
    while (i < letters.size() && IsBlank(letters[i])) ++i;
    return static_cast<int>(std::min(i + 1, letters.size()));
}

}  // namespace

std::vector<TypewriterPause> Typewriter::DefaultPauses() {
    return {{".!?\u2026", 0.3f}, {",;:", 0.15f}};
}

std::u32string Typewriter::DecodeUtf8(const std::string& text) {
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char b = s[i];
        // The lead byte's high bits give the sequence length; 0 marks a byte that can't start one.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
        // Only one byte is skipped after a bad sequence, so decoding picks up again at the next
        // byte and a valid letter there is not lost.
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        // Each continuation byte adds six bits: E2 80 A6 starts as 2, becomes 0x80, then 0x2026,
        // the ellipsis.
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The speed must be above 0, as it is divided by; StartTyping checks this. At speed 10 with the
// default pauses, "a.b" gives 0.1, 0.2 and 0.6: the last letter waits the 0.3 pause plus its own
// 0.1.
std::vector<double> Typewriter::RevealTimes(const std::u32string& letters, float speed, const std::vector<TypewriterPause>& pauses) {
    std::vector<std::u32string> sets;
    for (auto& p : pauses) sets.push_back(DecodeUtf8(p.characters));
    std::vector<double> times;
    times.reserve(letters.size());
    const double step = 1.0 / speed;
    double t = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (i > 0) {
            const char32_t prev = letters[i - 1], cur = letters[i];
            const float pause = PauseAfter(prev, pauses, sets);
            // Within a run the pause is held back until the run ends, so "?!" pauses once, by the
            // amount of its last character.
            const bool runGoesOn = PauseAfter(cur, pauses, sets) > 0;
            // Keeps "3.5" or "1,000" flowing without a pause; a full stop after a digit still
            // pauses when no digit follows.
            const bool inNumber = (prev == U'.' || prev == U',') && i >= 2 && IsDigit(letters[i - 2]) && IsDigit(cur);
            if (pause > 0 && !runGoesOn && !inNumber) t += pause;
        }
        t += step;
        times.push_back(t);
    }
    return times;
}

Text* Typewriter::Label() const { return _label && !_labelLife.expired() ? _label : nullptr; }

void Typewriter::Awake() {
    _label = gameObject().GetComponent<Text>();
    if (!_label) {
        LogError("Typewriter on '" + gameObject().path() + "' needs a Text on the same object");
        return;
    }
    _labelLife = _label->lifeToken();
    std::weak_ptr<void> self = lifeToken();
    // The handler captures this, so it first checks the typewriter's own life token.
    _labelToken = _label->textChanged += [this, self](const std::string&) {
        if (!self.expired()) OnTextAssigned();
    };
    // Hides the text already present until OnEnable starts typing it.
    if (typeInitialText && !_label->text().empty()) {
        _pending = true;
        _label->maxVisibleCharacters = 0;
    }
}

void Typewriter::OnDestroy() {
    if (Text* l = Label()) l->textChanged -= _labelToken;
    _label = nullptr;
}

void Typewriter::OnEnable() {
    if (auto* e = Engine::Current())
        if (auto* m = e->GetModule<TypewriterModule>()) m->Add(this);
    if (_pending) StartTyping();
}

void Typewriter::OnDisable() {
    if (auto* e = Engine::Current())
        if (auto* m = e->GetModule<TypewriterModule>()) m->Remove(this);
    // Switching the typewriter itself off shows the text; an object switched off resumes later.
    if (!enabled() && (_typing || _pending)) {
        // Clearing the flag keeps the next OnEnable from typing this text again. Finish(false)
        // shows it without raising the shown events.
        _pending = false;
        Finish(false);
    }
}

void Typewriter::OnTextAssigned() {
    Text* l = Label();
    if (!l) return;
    if (state().enabledCalled) {
        StartTyping();
    } else if (!enabled()) {
        _typing = _pending = false;
        l->maxVisibleCharacters = -1;
    } else {
        // The object is inactive: type when it is enabled.
        _typing = false;
        _pending = true;
        l->maxVisibleCharacters = 0;
    }
}

void Typewriter::StartTyping() {
    Text* l = Label();
    _pending = false;
    if (!l) return;
    const std::u32string letters = DecodeUtf8(l->plainText());
    // A speed of 0 or less leaves the list empty, which shows the text at once below.
    _times = speed > 0 ? RevealTimes(letters, speed, pauses) : std::vector<double>{};
    _elapsed = 0;
    _visible = 0;
    _startFrame = Engine::Current() ? Time::frameCount() : -1;
    if (_times.empty()) {
        // Nothing to type (or no speed): shown at once.
        _typing = true;
        // Finish raises the shown events only if _typing was set, hence the assignment just
        // before. The started events are not raised on this path.
        Finish(true);
        return;
    }
    _typing = true;
    // The first letter (with any blanks before it) shows at once, so that a bubble shown with
    // its text is never drawn empty; the rest keeps its times and the typing its length.
    _visible = FirstShown(letters);
    l->maxVisibleCharacters = _visible;
    onTypingStarted.Invoke();
    typingStarted.Invoke();
}

// All state is settled before the events are raised, so a handler may assign the next text and
// start typing again from inside the call.
void Typewriter::Finish(bool raiseShown) {
    const bool wasTyping = _typing;
    _typing = false;
    _visible = static_cast<int>(_times.size());
    if (Text* l = Label()) l->maxVisibleCharacters = -1;
    if (raiseShown && wasTyping) {
        onTextShown.Invoke();
        textShown.Invoke();
    }
}

void Typewriter::Skip() {
    if (_typing) Finish(true);
}

void Typewriter::Tick(float dt) {
    if (!_typing) return;
    Text* l = Label();
    if (!l) return;
    // Typing that started during this frame shows its first letter from the next frame on.
    if (Time::frameCount() == _startFrame) return;
    _elapsed += dt;
    // Counting goes on from the letters already visible, so those shown at the start are never
    // hidden again. The small tolerance absorbs rounding in the summed times.
    int visible = _visible;
    while (visible < static_cast<int>(_times.size()) && _times[visible] <= _elapsed + 1e-6) ++visible;
    _visible = visible;
    // back() is valid because typing only continues past StartTyping with at least one reveal
    // time.
    if (_times.back() <= _elapsed + 1e-6) Finish(true);
    else l->maxVisibleCharacters = visible;
}

void Typewriter::Bind(ClassBinder<Typewriter>& b) {
    b.field("speed", &Typewriter::speed)
        .field("pauses", &Typewriter::pauses)
        .field("unscaledTime", &Typewriter::unscaledTime)
        .field("typeInitialText", &Typewriter::typeInitialText)
        .field("onTypingStarted", &Typewriter::onTypingStarted)
        .field("onTextShown", &Typewriter::onTextShown)
        .method("Skip", &Typewriter::Skip);
    b.checkOnLoad([](const Typewriter& t, ValidationReport& r) {
        // Written as a negation so that NaN is reported too.
        if (!(t.speed > 0)) r.Add("speed", "must be above 0 letters a second");
        for (std::size_t i = 0; i < t.pauses.size(); ++i)
            if (t.pauses[i].seconds < 0) r.Add("pauses[" + std::to_string(i) + "].seconds", "must not be negative");
    });
}
ENGINE_REGISTER_COMPONENT(Typewriter);

}  // namespace engine

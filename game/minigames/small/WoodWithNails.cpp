/*
 * Turns hits into nail progress and driven nails into a stored count. A finger hit adds 3 percent
 * and a weight goes straight to 100, where ProgressPercent calls MoveNailDown to count the nail
 * and then TryMovNaileUp to raise a new one if the goal is not reached. _nailIsIn shuts out hits
 * from that moment until the rise has ended. The CurrentAmount setter also updates the label and
 * completes the quest.
 */
#include "game/minigames/small/WoodWithNails.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/progress/SaveStore.h"

namespace {
// Neither key contains anything specific to one board, so all boards share the count and the
// completed flag.
const char* kAmountKey = "NailsHitsCurrentAmount";
const char* kCompletedKey = "WoodWithNailsCompleted";
}  // namespace

int WoodWithNails::CurrentAmount() { return SaveStore::GetInt(kAmountKey); }

void WoodWithNails::CurrentAmount(int value) {
    SaveStore::SetInt(kAmountKey, value);
    ShowAmount(value);
    if (value == NeededAmount) Complete();
}

// Raised once for good: the stored flag keeps later scenes from raising it again.
void WoodWithNails::Complete() {
    if (SaveStore::GetInt(kCompletedKey) == 1) return;
    // Stored before the event, so a listener that sets the amount again does not raise it a second
    // time.
    SaveStore::SetInt(kCompletedKey, 1);
    OnQuestComplete.Invoke();
}

void WoodWithNails::ShowAmount(int value) {
    if (AmountLeftText) AmountLeftText->text(std::to_string(value) + "/" + std::to_string(NeededAmount));
}

void WoodWithNails::Awake() {
    const int amount = CurrentAmount();
    // A nail count at the goal leaves the last nail in.
    if (amount >= NeededAmount && Nail) {
        Nail->localPosition({Nail->localPosition().x, BottomYPos, Nail->localPosition().z});
        // No rise is started here, so hits stay ignored on a board that is already finished.
        _nailIsIn = true;
    }
}

void WoodWithNails::Start() {
    ShowAmount(CurrentAmount());
    // Catches a stored count that is at the goal while the completed flag is not yet set.
    if (CurrentAmount() == NeededAmount) Complete();
}

void WoodWithNails::ProgressPercent(int value) {
    const int v = std::clamp(value, 0, 100);
    if (v == 100) {
        MoveNailDown();
        // Must follow MoveNailDown, which raises the count read here; that is how the last nail is
        // left in.
        TryMovNaileUp();
        return;  // the progress is cleared once the nail is back up
    }
    if (Nail) {
        // Ends the previous move, so that quick taps do not leave two tweens pulling the nail to
        // different heights.
        engine::Tweens::Kill(&Nail->gameObject());
        // Maps percent to height: with a top of 0 and a bottom of -0.4, 30 percent gives -0.12.
        const float y = TopYPos - (TopYPos - BottomYPos) * static_cast<float>(v) / 100.0f;
        engine::Tweens::MoveLocalY(Nail, y, 0.1f);
    }
    _progressPercent = v;
}

void WoodWithNails::HitWithFinger() {
    if (_nailIsIn) return;  // the nail driven in has not come up yet: nothing to hit
    PlayRandomSound();
    // One nail takes 34 taps: 33 bring it to 99, and the next gives 102, which is clamped to 100.
    ProgressPercent(_progressPercent + 3);
}

void WoodWithNails::HitWithWeight() {
    if (_nailIsIn) return;
    PlayOnce(_hitWithWeightSound);
    ProgressPercent(100);
}

void WoodWithNails::MoveNailDown() {
    _nailIsIn = true;
    if (Nail) {
        engine::Tweens::Kill(&Nail->gameObject());
        engine::Tweens::MoveLocalY(Nail, BottomYPos, 0.025f);
    }
    const int amount = CurrentAmount();
    // Counting only below the goal keeps the stored amount from passing it.
    if (amount < NeededAmount) CurrentAmount(amount + 1);
}

void WoodWithNails::TryMovNaileUp() {
    if (CurrentAmount() < NeededAmount) MoveNailUp();
}

void WoodWithNails::MoveNailUp() {
    auto life = lifeToken();
    auto up = [this, life] {
        if (life.expired()) return;
        _progressPercent = 0;
        _nailIsIn = false;
    };
    if (!Nail) {
        // With no nail there is no tween to wait for, so hits are let in again at once; otherwise
        // _nailIsIn would stay set.
        up();
        return;
    }
    // The 0.4 second delay outlasts the 0.025 second drive down, so the nail reaches the bottom
    // before it rises. Hits count again after about 0.5 seconds.
    engine::Tweens::MoveLocalY(Nail, TopYPos, 0.1f).Delay(0.4f).Ease(engine::Ease::Flash).Then(up);
}

void WoodWithNails::PlayOnce(engine::AudioClip* clip) {
    // Sound plays only when the stored setting is exactly 1.
    if (!clip || !_audioSource || SaveStore::GetInt("Sounds") != 1) return;
    _audioSource->PlayOneShot(clip);
}

void WoodWithNails::PlayRandomSound() {
    if (_hitSounds.empty()) return;
    const int i = engine::Engine::Get().random().Range(0, static_cast<int>(_hitSounds.size()));
    PlayOnce(_hitSounds[static_cast<std::size_t>(i)]);
}

void WoodWithNails::Bind(engine::ClassBinder<WoodWithNails>& b) {
    b.field("_hitWithWeightSound", &WoodWithNails::_hitWithWeightSound);
    b.field("_hitSounds", &WoodWithNails::_hitSounds);
    b.field("_audioSource", &WoodWithNails::_audioSource);
    b.field("TopYPos", &WoodWithNails::TopYPos);
    b.field("BottomYPos", &WoodWithNails::BottomYPos);
    b.field("NeededAmount", &WoodWithNails::NeededAmount);
    b.field("OnQuestComplete", &WoodWithNails::OnQuestComplete);
    b.field("AmountLeftText", &WoodWithNails::AmountLeftText);
    b.field("Nail", &WoodWithNails::Nail);
    b.method("HitWithFinger", &WoodWithNails::HitWithFinger);
    b.method("HitWithWeight", &WoodWithNails::HitWithWeight);
    b.validate([](const WoodWithNails& w, engine::ValidationReport& r) {
        if (w.NeededAmount < 1) r.Add("NeededAmount", "must be at least 1");
        if (!(w.BottomYPos < w.TopYPos)) r.Add("BottomYPos", "must be below TopYPos");
        if (!w.Nail) r.Add("Nail", "is missing");
    });
}
ENGINE_REGISTER_COMPONENT(WoodWithNails);

#pragma once
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
}
class Drag;

// Squeezes a counter-weight while it is held: its vertical scale goes to `_targetScale` when
// picked up and back when released, with a sound each time (played whatever the sound switch).
class WeightPresenter : public engine::Component {
public:
    engine::Transform* _graphics = nullptr;  // its own transform when not set
    float _duration = 0.15f;
    engine::Ease _ease = engine::Ease::OutQuad;
    float _targetScale = 0.85f;
    engine::AudioClip* _sound = nullptr;
    engine::AudioSource* _audioSource = nullptr;
    ::Drag* _drag = nullptr;  // the Drag on its own object when not set

    float defaultScale() const { return _defaultScale; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Bind(engine::ClassBinder<WeightPresenter>& b);

private:
    void ScaleTo(float y);
    float _defaultScale = 1;
    engine::Event<>::Token _started = 0, _ended = 0;
    bool _listening = false;
    std::weak_ptr<void> _dragLife;  // the Drag may be removed before this component
    engine::Tween _tween;
};

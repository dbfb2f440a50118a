/*
 * Turns a Drag's start and end events into short vertical scale tweens with a sound. Awake finds
 * the parts, OnEnable subscribes and OnDisable unsubscribes, with a flag to keep the two paired.
 */
#include "game/scales/WeightPresenter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"
#include "game/scales/Drag.h"
#include "game/scales/EaseNames.h"

void WeightPresenter::Awake() {
    if (!_graphics) _graphics = &transform();
    if (!_drag) _drag = gameObject().GetComponent<Drag>();
    if (_drag) _dragLife = _drag->lifeToken();
    _defaultScale = _graphics->localScale().x;
}

void WeightPresenter::OnEnable() {
    // Without a Drag the token was never set and counts as expired, so such a weight simply does
    // not listen.
    if (_listening || _dragLife.expired()) return;
    _started = _drag->DragStarted += [this] { ScaleTo(_targetScale); };
    _ended = _drag->DragEnded += [this] { ScaleTo(_defaultScale); };
    _listening = true;
}

void WeightPresenter::OnDisable() {
    if (!_listening) return;
    _listening = false;
    // Once the Drag is gone its pointer must not be touched, and its events went with it.
    if (_dragLife.expired()) return;
    _drag->DragStarted -= _started;
    _drag->DragEnded -= _ended;
}

void WeightPresenter::ScaleTo(float y) {
    // A release can come before the squeeze has ended, and two tweens must not drive the same
    // scale.
    _tween.Kill();
    _tween = engine::Tweens::ScaleY(_graphics, y, _duration).Ease(_ease);
    if (_audioSource && _sound) _audioSource->PlayOneShot(_sound);
}

void WeightPresenter::Bind(engine::ClassBinder<WeightPresenter>& b) {
    DefineEaseNames();
    b.field("_graphics", &WeightPresenter::_graphics);
    b.field("_duration", &WeightPresenter::_duration);
    b.field("_ease", &WeightPresenter::_ease);
    b.field("_targetScale", &WeightPresenter::_targetScale);
    b.field("_sound", &WeightPresenter::_sound);
    b.field("_audioSource", &WeightPresenter::_audioSource);
    b.field("_drag", &WeightPresenter::_drag);
}
ENGINE_REGISTER_COMPONENT(WeightPresenter);

/*
 * Reacts to the first collision with a body that carries a Drag: it raises _opened, swaps the
 * sprite and starts a routine that raises _delayedEvent after _delay seconds.
 */
#include "game/minigames/small/Casket.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/small/NailTrigger.h"

void Casket::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (_isOpened || !collision.collider || !CarriesDrag(*collision.collider)) return;
    _opened.Invoke();
    // Without a renderer or an opened sprite the picture stays as it was, but the casket still
    // counts as opened and the delayed event still comes.
    if (_renderer && _openedSprite) _renderer->sprite = _openedSprite;
    _isOpened = true;
    StartRoutine(DelayedEvent());
}

engine::Routine Casket::DelayedEvent() {
    co_await engine::WaitSeconds{_delay};
    _delayedEvent.Invoke();
}

void Casket::Bind(engine::ClassBinder<Casket>& b) {
    b.field("_renderer", &Casket::_renderer);
    b.field("_openedSprite", &Casket::_openedSprite);
    b.field("_opened", &Casket::_opened);
    b.field("_delay", &Casket::_delay);
    b.field("_delayedEvent", &Casket::_delayedEvent);
}
ENGINE_REGISTER_COMPONENT(Casket);

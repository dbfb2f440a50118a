#include "game/day/CandieCookie.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"

void CandieCookie::Start() {
    engine::SpriteRenderer* r = _spriteRenderer ? _spriteRenderer : gameObject().GetComponent<engine::SpriteRenderer>();
    if (!r || !r->sprite) {
        engine::LogWarning("CandieCookie: no picture to outline; the template's colliders stay");
        return;
    }
    auto templateColliders = gameObject().GetComponents<engine::PolygonCollider2D>();
    for (int i = 0; i < 3; ++i) {
        auto* c = gameObject().AddComponent<engine::PolygonCollider2D>();
        c->GenerateFromSprite(*r->sprite);
    }
    for (std::size_t i = 0; i < templateColliders.size() && i < 3; ++i) templateColliders[i]->enabled(false);
}

void CandieCookie::Bind(engine::ClassBinder<CandieCookie>& b) { b.field("_spriteRenderer", &CandieCookie::_spriteRenderer); }
ENGINE_REGISTER_COMPONENT(CandieCookie);

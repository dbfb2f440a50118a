/*
 * Gives the cookie three polygon colliders shaped by its picture and switches off up to three that
 * the template had. The outline is traced only when g_outline was made from another image or
 * version; otherwise its paths are copied.
 */
#include "game/day/CandieCookie.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// The outline of a screen-sized picture takes tens of milliseconds to trace, so it is traced once
// per picture (and version of its pixels) and copied to every collider of every cookie showing it.
struct TracedOutline {
    // Weak, so the cache does not keep a picture alive; once the picture is gone, lock() gives
    // null.
    std::weak_ptr<engine::Bitmap> image;
    unsigned version = 0;
    std::vector<std::vector<engine::Vec2>> paths;
};
TracedOutline g_outline;
}  // namespace

void CandieCookie::Start() {
    engine::SpriteRenderer* r = _spriteRenderer ? _spriteRenderer : gameObject().GetComponent<engine::SpriteRenderer>();
    if (!r || !r->sprite) {
        engine::LogWarning("CandieCookie: no picture to outline; the template's colliders stay");
        return;
    }
    // Collected before any collider is added, so the new ones are not switched off below.
    auto templateColliders = gameObject().GetComponents<engine::PolygonCollider2D>();
    int made = 0;
    // An expired cache and a sprite without an image would both compare as null, hence the last
    // test.
    if (g_outline.image.lock() != r->sprite->image || g_outline.version != r->sprite->version || !r->sprite->image) {
        auto* first = gameObject().AddComponent<engine::PolygonCollider2D>();
        first->GenerateFromSprite(*r->sprite);
        g_outline.paths.clear();
        for (int p = 0; p < first->pathCount(); ++p) g_outline.paths.push_back(first->GetPath(p));
        g_outline.image = r->sprite->image.ptr();
        g_outline.version = r->sprite->version;
        // The traced collider is already one of the three, so the loop adds two more.
        made = 1;
    }
    for (; made < 3; ++made) {
        auto* c = gameObject().AddComponent<engine::PolygonCollider2D>();
        c->pathCount(static_cast<int>(g_outline.paths.size()));
        for (std::size_t p = 0; p < g_outline.paths.size(); ++p) c->SetPath(static_cast<int>(p), g_outline.paths[p]);
    }
    for (std::size_t i = 0; i < templateColliders.size() && i < 3; ++i) templateColliders[i]->enabled(false);
}

void CandieCookie::Bind(engine::ClassBinder<CandieCookie>& b) { b.field("_spriteRenderer", &CandieCookie::_spriteRenderer); }
ENGINE_REGISTER_COMPONENT(CandieCookie);

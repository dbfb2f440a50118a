/*
 * Create copies the settings onto the target customer, dresses its Body and Face children and lets
 * the phrase builder fill its hub. Clear also drops the target, so a new one must be set before
 * the next Create.
 */
#include "game/day/CustomerFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/story/dialogue/ReplicasHub.h"

void CustomerFactory::Create() {
    if (!_target) {
        engine::LogError("CustomerFactory: no target customer");
        return;
    }
    engine::GameObject& o = _target->gameObject();
    o.name = _ppid;
    _target->PPID = _ppid;
    _target->faces = _faces;
    _target->Groups = _group;
    _target->Genders = _gender;
    // A missing child or renderer is passed over. A null _body is still assigned, while an empty
    // face list leaves the old face picture.
    if (auto* body = o.FindChild("Body"))
        if (auto* r = body->GetComponent<engine::SpriteRenderer>()) r->sprite = _body;
    if (auto* face = o.FindChild("Face"))
        if (auto* r = face->GetComponent<engine::SpriteRenderer>(); r && !_faces.empty()) r->sprite = _faces[0];
    // The customer's own hub reference may still be empty before its Awake, so the object is
    // searched as well.
    if (auto* hub = _target->ReplicasHub() ? _target->ReplicasHub() : o.GetComponent<NPC::Dialogue::ReplicasHub>())
        _replicasBuilder.Build(*hub);
}

// Group and gender keep their last values.
void CustomerFactory::Clear() {
    _ppid.clear();
    _faces.clear();
    _body = nullptr;
    _target = nullptr;
    _replicasBuilder.Clear();
}

void CustomerFactory::Bind(engine::ClassBinder<CustomerFactory>& b) {
    b.field("_target", &CustomerFactory::_target);
    b.field("_ppid", &CustomerFactory::_ppid);
    b.field("_group", &CustomerFactory::_group);
    b.field("_gender", &CustomerFactory::_gender);
    b.field("_body", &CustomerFactory::_body);
    b.field("_faces", &CustomerFactory::_faces);
    b.field("_replicasBuilder", &CustomerFactory::_replicasBuilder);
    b.method("Create", &CustomerFactory::Create);
    b.method("Clear", &CustomerFactory::Clear);
}
ENGINE_REGISTER_COMPONENT(CustomerFactory);

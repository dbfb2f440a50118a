/*
 * Finds an operation by its bound name in the type registry and runs it on the given controller,
 * logging an error when none fits.
 */
#include "game/story/QuestsSeam.h"

#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/story/Quests.h"

bool QuestsSeam::Call(::Quests* quests, const std::string& operation) {
    // This must come before typeid below, which throws when a null polymorphic pointer is
    // dereferenced.
    if (!quests) return false;
    // The object's dynamic type is tried first, so a registered subclass can offer its own
    // operations; plain Quests is the fallback.
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(std::type_index(typeid(*quests)));
    if (!type) type = engine::TypeRegistry::Get().Find<::Quests>();
    if (type)
        for (const engine::MethodInfo& m : type->methods)
            if (m.name == operation && m.arg == engine::ArgKind::None && m.call) {
                m.call(quests, engine::ArgValue{});
                return true;
            }
    engine::LogError("Quests: no operation " + operation);
    return false;
}

/*
 * Keeps an ingredient's unlocked state in the save data under a key built from its English name,
 * so changing that name loses an earlier unlock.
 */
#include "game/minigames/cooking/Ingredient.h"

#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"

namespace Cooking {

bool Ingredient::IsUnlock() const { return SaveStore::GetInt(UnlockKey(), 0) != 0; }

void Ingredient::Unlock() const { SaveStore::SetInt(UnlockKey(), 1); }

void Ingredient::Bind(engine::ClassBinder<Ingredient>& b) {
    b.field("_nameEng", &Ingredient::_nameEng);
    b.field("_nameRus", &Ingredient::_nameRus);
}

}  // namespace Cooking
ENGINE_REGISTER_TYPE(Cooking::Ingredient);

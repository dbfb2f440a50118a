#pragma once
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"

namespace Cooking {

// A kitchen ingredient, a data asset shared by reference: two ingredients are the same exactly
// when they are the same asset. The English name is the stem of its unlock key, so it must be
// unique among the ingredients.
class Ingredient : public engine::DataAsset {
public:
    std::string _nameEng;
    std::string _nameRus;

    const std::string& NameEng() const { return _nameEng; }
    const std::string& NameRus() const { return _nameRus; }
    // The name in the stored language (non-zero "Language": Russian).
    const std::string& Name(int language) const { return language != 0 ? _nameRus : _nameEng; }

    // "Is" + English name + "Unlock".
    std::string UnlockKey() const { return UnlockKeyOf(_nameEng); }
    static std::string UnlockKeyOf(const std::string& nameEng) { return "Is" + nameEng + "Unlock"; }
    // The unlock key holds a non-zero value.
    bool IsUnlock() const;
    // Writes 1 to the unlock key.
    void Unlock() const;

    static void Bind(engine::ClassBinder<Ingredient>& b);
};

}  // namespace Cooking

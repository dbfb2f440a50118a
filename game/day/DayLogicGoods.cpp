/*
 * Builds the list of goods on sale and makes the item for each order. LoadGoods fills three
 * parallel lists from the catalogue and the stored switches, and SpawnCandie then picks an index
 * into them and a mass from MassPool. The mass decides the sprite and the collider, and the
 * finished item is shared with the scales so that both sides look for the same object. LoadGoods
 * has to run before SpawnCandie, which otherwise only logs an error.
 */
#include "game/day/DayLogic.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/day/IMG2Sprite.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Scales.h"
#include "game/story/quests/Quests.h"

// ---- goods and the mass pool ----

void DayLogic::LoadGoods() {
    // The lists must stay aligned: entry p of the pool owns sprites 3p to 3p + 2 and price p. They
    // are cleared together so that a reload does not append to old goods.
    AvailablePool.clear();
    AvailableSprites.clear();
    AvailablePrices.clear();
    if (_isCandiesDisabled) {
        LoadCookie();
        return;
    }
    for (int i = 0; i < static_cast<int>(ItemsPool.size()); ++i)
        if (SaveStore::GetInt("Candy" + std::to_string(i)) == 1) LoadCandy(i);
    if (SaveStore::GetInt("CandyCookie") == 1) LoadCookie();
}

void DayLogic::LoadCandy(int index) {
    // Goods 4 need sprites 12 to 14, so at least 15 must exist. Incomplete goods are skipped
    // whole, because adding only a part would shift the entries after them.
    if (index < 0 || index >= static_cast<int>(ItemsPool.size()) || 3 * index + 2 >= static_cast<int>(SmallMediumBig.size()) ||
        index >= static_cast<int>(Prices.size()) || !ItemsPool[index]) {
        engine::LogError("DayLogic: goods " + std::to_string(index) + " lacks a template, three sprites or a price");
        return;
    }
    AvailablePool.push_back(ItemsPool[index]);
    for (int s = 0; s < 3; ++s) AvailableSprites.push_back(SmallMediumBig[3 * index + s]);
    AvailablePrices.push_back(Prices[index]);
}

// The painted cookie; without a readable picture it keeps its template's own sprite.
void DayLogic::LoadCookie() {
    if (!Cookie) {
        engine::LogError("DayLogic: no painted-cookie template");
        return;
    }
    engine::Sprite* sprite = IMG2Sprite::LoadNewSprite(IMG2Sprite::CapturePath(), 100);
    if (!sprite)
        if (auto* r = Cookie->GetComponent<engine::SpriteRenderer>()) sprite = r->sprite;
    AvailablePool.push_back(Cookie);
    // One picture fills all three sizes, which keeps the 3p indexing valid for goods loaded after
    // or before it.
    for (int s = 0; s < 3; ++s) AvailableSprites.push_back(sprite);
    AvailablePrices.push_back(55);
}

// The stored -2 differs from the 1 that LoadGoods looks for, so these goods stay off sale in later
// sessions too. Lists already loaded do not change until LoadGoods runs again, which then offers
// the cookie alone.
void DayLogic::DisableCandies() {
    _isCandiesDisabled = true;
    for (int i = 0; i <= 10; ++i) SaveStore::SetInt("Candy" + std::to_string(i), -2);
    SaveStore::SetInt("Candy15", -2);
}

void DayLogic::FillMassPool() {
    const int days = SaveStore::GetInt("Days");
    if (days <= 2) SimpleFillMassPool();
    else if (days <= 4) StrongerFillMassPool();
    else DefaultFillMassPool();
}

// Draws without replacement from its own copy, so each mass enters the pool once per call, in
// random order. The upper bound of the integer Range is exclusive, which keeps j a valid index.
void DayLogic::AppendShuffled(std::vector<float> masses) {
    while (!masses.empty()) {
        const int j = engine::Random::Range(0, static_cast<int>(masses.size()));
        MassPool.push_back(masses[j]);
        masses.erase(masses.begin() + j);
    }
}

void DayLogic::SimpleFillMassPool() { AppendShuffled({0.1f, 0.25f, 0.5f, 1.0f}); }

void DayLogic::StrongerFillMassPool() {
    AppendShuffled({0.1f, 0.25f, 0.5f, 1.0f, 0.15f, 0.35f, 0.4f, 0.6f, 0.9f, 1.1f, 0.75f, 1.25f});
}

// Adds one small, one medium and one big mass, matching the size limits in SpawnCandie. In 50 g
// steps these are 200 to 450 g, 500 to 950 g and 1000 to 1500 g; in 25 g steps the first two reach
// 475 g and 975 g. The + 1 lets the last range include 1500 g.
void DayLogic::DefaultFillMassPool() {
    const int k = SaveStore::GetInt("25gr") == 1 ? 2 : 1;
    const int unit = k == 2 ? 25 : 50;  // grams
    MassPool.push_back(static_cast<float>(unit * engine::Random::Range(4 * k, 10 * k)) / 1000.0f);
    MassPool.push_back(static_cast<float>(unit * engine::Random::Range(10 * k, 20 * k)) / 1000.0f);
    MassPool.push_back(static_cast<float>(unit * engine::Random::Range(20 * k, 30 * k + 1)) / 1000.0f);
}

void DayLogic::SpawnCandie() {
    if (AvailablePool.empty()) {
        engine::LogError("DayLogic: no goods on sale today");
        return;
    }
    float mass = 0;
    Customer* atCounter = CurrentCustomer();
    if (Suspect && atCounter == Suspect) {
        // The suspect asks for sweet 10; when it is not on sale, for any sweet that is.
        auto it = ItemsPool.size() > 10 ? std::find(AvailablePool.begin(), AvailablePool.end(), ItemsPool[10]) : AvailablePool.end();
        // _currentItemID counts within the goods on sale, not within the catalogue, so it must not
        // be used to index ItemsPool or Prices.
        _currentItemID = it != AvailablePool.end() ? static_cast<int>(it - AvailablePool.begin())
                                                   : engine::Random::Range(0, static_cast<int>(AvailablePool.size()));
        // The suspect's mass is fixed and leaves the pool untouched.
        mass = Quests ? Quests->SuspectWeight : 1.25f;
    } else {
        _currentItemID = engine::Random::Range(0, static_cast<int>(AvailablePool.size()));
        if (MassPool.empty()) FillMassPool();
        const int j = engine::Random::Range(0, static_cast<int>(MassPool.size()));
        mass = MassPool[j];
        MassPool.erase(MassPool.begin() + j);
        if (MassPool.empty()) FillMassPool();
    }

    engine::Transform* spawn = _currentScales ? _currentScales->Spawn : nullptr;
    engine::GameObject* item = engine::GameObject::Instantiate(AvailablePool[_currentItemID], spawn);
    item->SetActive(true);

    // The limits belong to the larger size: 0.5 kg is medium and 1 kg is big. Item 2 at 0.6 kg
    // gets size 1 and so sprite 3 * 2 + 1 = 7.
    const int size = mass < 0.5f ? 0 : (mass < 1.0f ? 1 : 2);
    const std::size_t spriteIndex = static_cast<std::size_t>(3 * _currentItemID + size);
    if (auto* r = item->GetComponent<engine::SpriteRenderer>(); r && spriteIndex < AvailableSprites.size())
        r->sprite = AvailableSprites[spriteIndex];
    auto colliders = item->GetComponents<engine::PolygonCollider2D>();
    // The template's colliders are expected in the same order as the sprites: small, medium, big.
    if (size < static_cast<int>(colliders.size())) colliders[size]->enabled(true);
    if (auto* body = item->GetComponent<engine::Rigidbody2D>()) body->mass(mass);

    ThatRandom = item;
    if (_currentScales) _currentScales->ThatRandom = item;
}

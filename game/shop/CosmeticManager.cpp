/*
 * Turns the stored choices into a visible shop and only reads the store. LoadVisuals arranges the
 * closet lists into two grids, hides every closet and wall, and then shows what the save keys
 * pick. Closets are filled with the owned goods two at a time, from the first position to the
 * third. Because each run starts from everything hidden, it can be repeated after any change.
 */
#include "game/shop/CosmeticManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"
#include "game/shop/ShopLook.h"

using shoplook::At;
using shoplook::SetSprite;
using shoplook::Show;

namespace {

constexpr const char* kPositions[3] = {"first", "second", "third"};

bool Owned(int goods) { return SaveStore::GetInt("Candy" + std::to_string(goods)) == 1; }

}  // namespace

void CosmeticManager::Awake() { LoadVisuals(); }

void CosmeticManager::FillGrids() {
    // One list per colour becomes one column of the grid, and the place in the list becomes the
    // row: FullClosets2[4] lands in Fullcls[4][1].
    const std::vector<engine::GameObject*>* full[kClosetColours] = {&FullClosets1, &FullClosets2, &FullClosets3};
    const std::vector<engine::GameObject*>* empty[kClosetColours] = {&EmptyClosets1, &EmptyClosets2, &EmptyClosets3};
    for (int r = 0; r < kClosetRows; ++r)
        for (int c = 0; c < kClosetColours; ++c) {
            Fullcls[r][c] = At(*full[c], r);
            Emptycls[r][c] = At(*empty[c], r);
        }
}

void CosmeticManager::FillShelves(engine::GameObject* closet, int top, int bottom) const {
    if (!closet) return;
    const std::pair<const char*, int> rows[2] = {{"ShelfTop", top}, {"ShelfBottom", bottom}};
    for (auto [name, kind] : rows) {
        engine::GameObject* row = closet->FindChild(name);
        if (!row) continue;
        // Kind -1 means an empty shelf. It leaves the sprite null, which hides every place in the
        // row, as does a kind whose picture is null.
        engine::Sprite* sprite = kind >= 0 ? At(GoodsSprites, kind) : nullptr;
        for (const auto& place : row->children()) {
            Show(place.get(), sprite != nullptr);
            if (sprite) SetSprite(place.get(), sprite);
        }
    }
}

void CosmeticManager::LoadClosetsWithCandies() {
    std::vector<int> owned;  // the counted kinds on sale, in number order
    // With Candies at 7 this checks goods 2 to 8. Goods 0 and 1 are left out because they belong
    // to the default closets.
    for (int k = 2; k <= Candies + 1; ++k)
        if (Owned(k)) owned.push_back(k);
    int n = static_cast<int>(owned.size());
    std::size_t next = 0;  // the first kind not yet put in a closet

    for (int j = 0; j < 3; ++j) {
        const std::string name = kPositions[j];
        // 0 is the default closet, which takes nothing from the owned list; designs count from 1.
        const int d = SaveStore::GetInt("Selected" + name);
        if (d == 0) {
            engine::GameObject* start = At(StartClosets, j);
            Show(start, true);
            FillShelves(start, Owned(0) ? 0 : -1, Owned(1) ? 1 : -1);
            continue;
        }
        // Rows run design by design with three positions in each: design 2 at the second position
        // gives (2 - 1) * 3 + 1 = 4. Designs 1 to 5 cover rows 0 to 14, and a stored value outside
        // the grid leaves the position without a closet.
        const int r = (d - 1) * 3 + j;
        const int c = SaveStore::GetInt(name + "Color");
        if (r < 0 || r >= kClosetRows || c < 0 || c >= kClosetColours) continue;
        // n counts the kinds still to be placed and may drop below zero. With goods 2, 5 and 6
        // owned and no default closets, the first closet gets 2 and 5, the second gets 6 and an
        // empty lower shelf, n becomes -1, and the third is shown in its empty version.
        if (n <= 0) {
            Show(Emptycls[r][c], true);
        } else {
            engine::GameObject* closet = Fullcls[r][c];
            Show(closet, true);
            const int top = next < owned.size() ? owned[next] : -1;
            const int bottom = next + 1 < owned.size() ? owned[next + 1] : -1;
            FillShelves(closet, top, bottom);
            next += 2;
            n -= 2;
        }
    }
}

void CosmeticManager::LoadVisuals() {
    const int w = SaveStore::GetInt("SelectedWalls");
    const int p = SaveStore::GetInt("SelectedPaint");
    const int colour = SaveStore::GetInt("WallsColor");

    // The grids must be filled before the hiding loops, which reach the closets through them, and
    // the hiding must come before LoadClosetsWithCandies, or it would undo what that shows.
    FillGrids();
    for (const Grid* g : {&Fullcls, &Emptycls})
        for (const auto& row : *g)
            for (engine::GameObject* o : row) Show(o, false);
    for (engine::GameObject* o : StartClosets) Show(o, false);
    for (engine::GameObject* o : Walls) Show(o, false);

    LoadClosetsWithCandies();

    Show(Panel, SaveStore::GetInt("SelectedPanel") == 1);
    // "WallsColor" picks the panel and floor sprites as well as the wall set below, so the three
    // change colour together. The sprite is set even while the object is hidden.
    SetSprite(Panel, At(Panels, colour));
    Show(WallSweet, SaveStore::GetInt("SelectedWallSweet") == 1);
    Show(Parket, SaveStore::GetInt("SelectedParket") == 1);
    SetSprite(Parket, At(Parkets, colour));

    const int table = SaveStore::GetInt("SelectedTables");
    Show(Table, table != 0);
    Show(CandyOnTable, table != 0);
    SetSprite(Table, At(Tables, table));
    SetSprite(CandyOnTable, At(CandiesOnTable, table));

    // The wall object follows "secondColor", the key that also colours a chosen closet at the
    // second position.
    Show(At(Walls, SaveStore::GetInt("secondColor")), true);

    if (p != 0) {
        // Paintings count from 1 with 0 for the broken one, so painting 1 is Paints[0]. The tables
        // above and the interiors below use their number as the index directly.
        SetSprite(Paint, At(Paints, p - 1));
        Show(Paint, true);
        Show(BrokenPaint, false);
    } else {
        Show(Paint, false);
        Show(BrokenPaint, true);
    }

    if (w == 0) {
        SetSprite(BG, StartInterior);
    } else if (colour >= 0 && colour <= 2) {
        const std::vector<engine::Sprite*>* interiors[3] = {&Interior1, &Interior2, &Interior3};
        // A missing sprite leaves the background as it was instead of blanking it.
        if (engine::Sprite* s = At(*interiors[colour], w)) SetSprite(BG, s);
    }
}

void CosmeticManager::Bind(engine::ClassBinder<CosmeticManager>& b) {
    b.field("Candies", &CosmeticManager::Candies)
        .field("BG", &CosmeticManager::BG)
        .field("StartInterior", &CosmeticManager::StartInterior)
        .field("Interior1", &CosmeticManager::Interior1)
        .field("Interior2", &CosmeticManager::Interior2)
        .field("Interior3", &CosmeticManager::Interior3)
        .field("Table", &CosmeticManager::Table)
        .field("CandyOnTable", &CosmeticManager::CandyOnTable)
        .field("Tables", &CosmeticManager::Tables)
        .field("CandiesOnTable", &CosmeticManager::CandiesOnTable)
        .field("BrokenPaint", &CosmeticManager::BrokenPaint)
        .field("Paint", &CosmeticManager::Paint)
        .field("Paints", &CosmeticManager::Paints)
        .field("Walls", &CosmeticManager::Walls)
        .field("StartClosets", &CosmeticManager::StartClosets)
        .field("FullClosets1", &CosmeticManager::FullClosets1)
        .field("FullClosets2", &CosmeticManager::FullClosets2)
        .field("FullClosets3", &CosmeticManager::FullClosets3)
        .field("EmptyClosets1", &CosmeticManager::EmptyClosets1)
        .field("EmptyClosets2", &CosmeticManager::EmptyClosets2)
        .field("EmptyClosets3", &CosmeticManager::EmptyClosets3)
        .field("Panel", &CosmeticManager::Panel)
        .field("Panels", &CosmeticManager::Panels)
        .field("Parket", &CosmeticManager::Parket)
        .field("Parkets", &CosmeticManager::Parkets)
        .field("WallSweet", &CosmeticManager::WallSweet)
        .field("GoodsSprites", &CosmeticManager::GoodsSprites)
        .method("LoadVisuals", &CosmeticManager::LoadVisuals);
}
ENGINE_REGISTER_COMPONENT(CosmeticManager);

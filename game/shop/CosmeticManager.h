#pragma once
#include <array>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/shop/ShopPreview.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

// Dresses the shop's interior from the stored slots: the walls, painting, panel, floor, table,
// the three closets (design, colour, full or empty) and the wall decoration. The day draws it
// once; the upgrades screen redraws it as its preview after every buy or selection.
class CosmeticManager : public engine::Component, public IShopPreview {
public:
    static constexpr int kClosetRows = 15;   // five designs at three positions
    static constexpr int kClosetColours = 3;

    int Candies = 7;  // sweet kinds counted for filling the closets, numbered from 2

    engine::GameObject* BG = nullptr;
    engine::Sprite* StartInterior = nullptr;
    std::vector<engine::Sprite*> Interior1, Interior2, Interior3;

    engine::GameObject* Table = nullptr;
    engine::GameObject* CandyOnTable = nullptr;
    std::vector<engine::Sprite*> Tables, CandiesOnTable;

    engine::GameObject* BrokenPaint = nullptr;
    engine::GameObject* Paint = nullptr;
    std::vector<engine::Sprite*> Paints;

    std::vector<engine::GameObject*> Walls;
    std::vector<engine::GameObject*> StartClosets;
    std::vector<engine::GameObject*> FullClosets1, FullClosets2, FullClosets3;
    std::vector<engine::GameObject*> EmptyClosets1, EmptyClosets2, EmptyClosets3;

    engine::GameObject* Panel = nullptr;
    std::vector<engine::Sprite*> Panels;
    engine::GameObject* Parket = nullptr;
    std::vector<engine::Sprite*> Parkets;
    engine::GameObject* WallSweet = nullptr;

    // The goods' pictures by goods number. A closet's children "ShelfTop" and "ShelfBottom" hold
    // the places on its shelves: a full closet shows the two kinds it was filled with, a default
    // closet the starting goods 0 and 1 when they are on sale; a place with no kind is hidden.
    std::vector<engine::Sprite*> GoodsSprites;

    using Grid = std::array<std::array<engine::GameObject*, kClosetColours>, kClosetRows>;
    Grid Fullcls{};
    Grid Emptycls{};

    void LoadVisuals() override;
    void LoadClosetsWithCandies();

    static void Bind(engine::ClassBinder<CosmeticManager>& b);

protected:
    void Awake() override;

private:
    void FillGrids();
    void FillShelves(engine::GameObject* closet, int top, int bottom) const;
};

/*
 * Takes pictures of the shop interior under fixed sets of purchases, by writing each set to the
 * save, loading a scene and running frames before the shot. TourInterior goes through every set,
 * while TourInteriorShapes shows the last one at three screen widths with a bot serving a
 * customer. Both write their sets' keys back as zero at the end, not as the values held before, so
 * they overwrite such purchases in the save they run on.
 */
#include "app/tools/InteriorTour.h"

#include <utility>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "app/tools/TourSteps.h"
#include "engine/core/Screen.h"
#include "game/progress/SaveStore.h"

namespace cwtools {

namespace {

using Keys = std::vector<std::pair<const char*, int>>;

// What a set of purchases writes: owned sweets and the slots' selections.
const struct {
    const char* picture;
    Keys keys;
} kSets[] = {
    {"interior_striped.png",
     {{"SelectedWalls", 1}, {"WallsColor", 1}, {"Selectedfirst", 1}, {"Selectedsecond", 1}, {"Selectedthird", 1},
      {"firstColor", 1}, {"secondColor", 1}, {"thirdColor", 1}, {"Candy2", 1}, {"Candy3", 1}, {"Candy4", 1},
      {"SelectedPaint", 1}, {"SelectedLamp", 1}, {"SelectedPanel", 1}, {"SelectedTipsBoxes", 2}}},
    {"interior_flowers.png",
     {{"SelectedWalls", 2}, {"WallsColor", 2}, {"Selectedfirst", 2}, {"Selectedsecond", 2}, {"Selectedthird", 2},
      {"firstColor", 2}, {"secondColor", 2}, {"thirdColor", 2}, {"Candy2", 1}, {"Candy5", 1},
      {"SelectedPaint", 13}, {"SelectedLamp", 4}, {"SelectedParket", 1}, {"SelectedWallSweet", 1},
      {"SelectedTables", 2}, {"SelectedTipsBoxes", 9}}},
    {"interior_royal.png",
     {{"SelectedWalls", 3}, {"WallsColor", 0}, {"Selectedfirst", 5}, {"Selectedsecond", 4}, {"Selectedthird", 5},
      {"firstColor", 0}, {"secondColor", 0}, {"thirdColor", 0}, {"Candy2", 1}, {"Candy5", 1}, {"Candy6", 1},
      {"Candy8", 1}, {"Candy10", 1}, {"Candy12", 1}, {"SelectedPaint", 10}, {"SelectedLamp", 5},
      {"SelectedPanel", 1}, {"SelectedParket", 1}, {"SelectedWallSweet", 1}, {"SelectedTables", 4},
      {"SelectedTipsBoxes", 11}}},
};

void Reset(const Keys& keys) {
    SaveStore::Batch batch;
    for (const auto& [key, value] : keys) SaveStore::SetInt(key, 0);
}

}  // namespace

void TourInterior(const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
                  const std::function<void(const std::string&)>& shot) {
    // Each set must be in the save before its scene loads; the inner scope ends the batch ahead of
    // that.
    for (const auto& set : kSets) {
        {
            SaveStore::Batch batch;
            for (const auto& [key, value] : set.keys) SaveStore::SetInt(key, value);
        }
        if (load("Day")) {
            for (int i = 0; i < 90; ++i) tick();
            shot(set.picture);
        }
        SaveStore::SetInt("NewShopGuide", 1);
        // The address comparison picks out the last set, so the upgrades screen is pictured once,
        // with that set's keys still in the save.
        if (&set == &kSets[std::size(kSets) - 1] && load("UpgradesScreen")) {
            for (int i = 0; i < 60; ++i) tick();
            shot("shop_preview.png");
        }
        // Runs even when a load failed. Without it, keys that the next set doesn't list would
        // carry over, such as Candy3 from the first set into the second.
        Reset(set.keys);
    }
}

void TourInteriorShapes(engine::Engine& e, const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
                        const std::function<void(const std::string&)>& shot) {
    const auto& set = kSets[std::size(kSets) - 1];
    // Kept because the pictures are taken with Days at 5; the saved value goes back at the end.
    const int days = SaveStore::GetInt("Days");
    {
        SaveStore::Batch batch;
        for (const auto& [key, value] : set.keys) SaveStore::SetInt(key, value);
        SaveStore::SetInt("Days", 5);
    }
    // At a height of 720 the widths give 4:3, 16:9 and 21:9 (1680 / 720 = 7 / 3).
    const struct {
        int width;
        const char* picture;
    } shapes[] = {{960, "interior_served_4x3.png"}, {1280, "interior_served.png"}, {1680, "interior_served_21x9.png"}};
    for (const auto& shape : shapes) {
        engine::Screen::SetSize(shape.width, 720);
        // A failed load skips only this shape, and the restoring steps after the loop still run.
        if (!load("Day")) continue;
        app::autoplay::AutoplayOptions ao;
        ao.days = 1;
        ao.seed = 7;
        // A new session per shape with the same seed, so no bot state passes from one picture to
        // the next.
        app::autoplay::AutoplaySession bot(e, ao);
        ServeFirstCustomer(e, [&] { bot.Frame(kTourFrame); }, tick);
        shot(shape.picture);
    }
    // Sets a fixed size rather than the one in use before the call.
    engine::Screen::SetSize(1280, 720);
    Reset(set.keys);
    SaveStore::SetInt("Days", days);
}

}  // namespace cwtools

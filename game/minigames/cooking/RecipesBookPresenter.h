/*
 * Holds the book's state as a single page index, from which both the allowed page turns and the
 * look of the buttons are derived.
 */
#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

// The recipe book, one recipe a page, turned by the two page buttons.
class RecipesBookPresenter : public engine::Component {
public:
    std::vector<engine::GameObject*> _recipePresenters;  // the pages
    engine::Button* _leftPage = nullptr;
    engine::Button* _rightPage = nullptr;
    engine::Image* _leftArrow = nullptr;
    engine::Image* _rightArrow = nullptr;
    // Opacity of an arrow that leads nowhere; a usable arrow gets 1.
    float _nonInteractableAlpha = 0.35f;

    int index() const { return _index; }
    bool _hasPrevious() const { return _index > 0; }
    // The cast keeps the subtraction signed: an empty book gives 0 < -1, which is false, where an
    // unsigned size would wrap to a huge number.
    bool _hasNext() const { return _index < static_cast<int>(_recipePresenters.size()) - 1; }

    void OpenPreviousRecipe();
    void OpenNextRecipe();
    void Refresh();
    static void SetAlpha(engine::Image* image, float alpha);

    void Awake() override;
    static void Bind(engine::ClassBinder<RecipesBookPresenter>& b);

private:
    // Takes an index that is already known to be valid.
    void Open(int index);
    int _index = 0;
};

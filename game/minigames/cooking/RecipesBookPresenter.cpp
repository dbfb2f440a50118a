/*
 * Turns the pages of the recipe book by switching one page object off and the next one on. The two
 * page-turning methods check that a neighbour exists, Open makes the switch, and Refresh then
 * brings the buttons and arrows in line with the new index.
 */
#include "game/minigames/cooking/RecipesBookPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

// Sets up the buttons but switches no page on, so the scene itself should start with page 0
// active, matching the initial index.
void RecipesBookPresenter::Awake() { Refresh(); }

void RecipesBookPresenter::Refresh() {
    if (_leftPage) _leftPage->interactable(_hasPrevious());
    // The arrow image is dimmed apart from its button, and either may be left unset.
    SetAlpha(_leftArrow, _hasPrevious() ? 1 : _nonInteractableAlpha);
    if (_rightPage) _rightPage->interactable(_hasNext());
    SetAlpha(_rightArrow, _hasNext() ? 1 : _nonInteractableAlpha);
}

void RecipesBookPresenter::OpenNextRecipe() {
    if (_hasNext()) Open(_index + 1);
}

void RecipesBookPresenter::OpenPreviousRecipe() {
    if (_hasPrevious()) Open(_index - 1);
}

void RecipesBookPresenter::Open(int index) {
    // _index must still name the old page here. Neither index is range-checked, so callers test
    // _hasPrevious() or _hasNext() first; a null page entry is merely skipped.
    if (engine::GameObject* page = _recipePresenters[_index]) page->SetActive(false);
    _index = index;
    if (engine::GameObject* page = _recipePresenters[_index]) page->SetActive(true);
    // Comes last because it reads the new _index: on the last of 3 pages, _index is 2 and the next
    // button goes dead.
    Refresh();
}

void RecipesBookPresenter::SetAlpha(engine::Image* image, float alpha) {
    if (image) image->color.a = alpha;
}

void RecipesBookPresenter::Bind(engine::ClassBinder<RecipesBookPresenter>& b) {
    b.field("_recipePresenters", &RecipesBookPresenter::_recipePresenters);
    b.field("_leftPage", &RecipesBookPresenter::_leftPage);
    b.field("_rightPage", &RecipesBookPresenter::_rightPage);
    b.field("_leftArrow", &RecipesBookPresenter::_leftArrow);
    b.field("_rightArrow", &RecipesBookPresenter::_rightArrow);
    b.field("_nonInteractableAlpha", &RecipesBookPresenter::_nonInteractableAlpha);
    b.method("OpenPreviousRecipe", &RecipesBookPresenter::OpenPreviousRecipe);
    b.method("OpenNextRecipe", &RecipesBookPresenter::OpenNextRecipe);
    b.validate([](const RecipesBookPresenter& p, engine::ValidationReport& r) {
        if (p._recipePresenters.empty()) r.Add("_recipePresenters", "a book needs at least one page");
    });
}
ENGINE_REGISTER_COMPONENT(RecipesBookPresenter);

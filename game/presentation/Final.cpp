/*
 * Plays the closing sequence as a chain of timed steps and, in a second component, records the end
 * of the story. Launch opens the main photo, swaps the board for the man and his bubble after one
 * wait, and after another hides the bubble and sends him to his target. _queueEnded follows the
 * walk. StoryEnding::Finish works apart from this and shares no state with it.
 */
#include "game/presentation/Final.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/day/DayData.h"
#include "game/minigames/evidence/Board.h"
#include "game/progress/SaveStore.h"

void Final::Launch() {
    if (_launched) return;  // one final per scene, whatever calls it again
    _launched = true;
    if (_board) _board->OpenMainPhoto();
    // The callbacks run later and hold a raw this, so each tests this token before touching a
    // member.
    auto life = lifeToken();
    engine::Tweens::Sequence()
        .Wait(_animationDelay)
        .Call([this, life] {
            if (life.expired()) return;
            // The board goes in the same step in which the man appears, so the two are not shown
            // one after the other with a gap.
            if (_board) _board->gameObject().SetActive(false);
            if (_podvalnyObject) _podvalnyObject->SetActive(true);
            // His bubble may live on the interface, apart from him: it shows with him.
            if (_podvalnyBubble) _podvalnyBubble->SetActive(true);
        })
        .Wait(_podvalnyDelay)
        .Call([this, life] {
            if (life.expired()) return;
            if (_podvalnyBubble) _podvalnyBubble->SetActive(false);
            // The sprite changes only if both the renderer and the new picture are set; otherwise
            // he walks in his old one.
            if (_podvalnyRenderer && _podvalnyInMovement) _podvalnyRenderer->sprite = _podvalnyInMovement;
            // The walk is a tween of its own, started from inside the sequence, so its end
            // callback tests the token again. With no man or no target there is nothing to move,
            // and _queueEnded is raised at once so that what is bound to it still runs.
            if (_podvalnyObject && _podvalnyTarget)
                engine::Tweens::Move(&_podvalnyObject->transform(), _podvalnyTarget->position(), _podvalnySpeed)
                    .Ease(engine::Ease::Linear)
                    .Then([this, life] {
                        if (!life.expired()) _queueEnded.Invoke();
                    });
            else
                _queueEnded.Invoke();
        })
        .TieTo(this);
}

void Final::Bind(engine::ClassBinder<Final>& b) {
    b.field("_board", &Final::_board)
        .field("_animationDelay", &Final::_animationDelay)
        .field("_podvalnyRenderer", &Final::_podvalnyRenderer)
        .field("_podvalnyObject", &Final::_podvalnyObject)
        .field("_podvalnyBubble", &Final::_podvalnyBubble)
        .field("_podvalnyTarget", &Final::_podvalnyTarget)
        .field("_podvalnyInMovement", &Final::_podvalnyInMovement)
        .field("_podvalnyDelay", &Final::_podvalnyDelay)
        .field("_podvalnySpeed", &Final::_podvalnySpeed)
        .field("_queueEnded", &Final::_queueEnded);
    b.method("Launch", &Final::Launch);
}
ENGINE_REGISTER_COMPONENT(Final);

void StoryEnding::Finish() {
    // The day is counted only when AfterDay() holds; the finished flag and the menu follow in
    // either case.
    if (DayData::AfterDay()) DayData::CountSettledDay();
    SaveStore::SetInt("StoryFinished", 1);
    engine::SceneManager::LoadScene("emptymenu");
}

void StoryEnding::Bind(engine::ClassBinder<StoryEnding>& b) { b.method("Finish", &StoryEnding::Finish); }
ENGINE_REGISTER_COMPONENT(StoryEnding);

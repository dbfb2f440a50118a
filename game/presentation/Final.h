#pragma once
#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine
namespace Investigation::EvidenceBoard {
class Board;
}

// The story's last scene on the evidence board: the main photo launches, the board goes, and the
// man from the basement stops talking and walks out into the light; then _queueEnded.
class Final : public engine::Component {
public:
    Investigation::EvidenceBoard::Board* _board = nullptr;
    float _animationDelay = 1.5f;
    engine::SpriteRenderer* _podvalnyRenderer = nullptr;
    engine::GameObject* _podvalnyObject = nullptr;
    engine::GameObject* _podvalnyBubble = nullptr;
    engine::Transform* _podvalnyTarget = nullptr;
    engine::Sprite* _podvalnyInMovement = nullptr;
    float _podvalnyDelay = 3;
    float _podvalnySpeed = 4;  // the walk's duration in seconds
    engine::BoundEvent _queueEnded;

    void Launch();
    bool Launched() const { return _launched; }

    static void Bind(engine::ClassBinder<Final>& b);

private:
    bool _launched = false;
};

// The closing slide show's end: the day that ended into it is counted, the story is marked
// finished ("StoryFinished" = 1) and the menu opens.
class StoryEnding : public engine::Component {
public:
    void Finish();
    static void Bind(engine::ClassBinder<StoryEnding>& b);
};

#pragma once
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include <string>

class DayLogic;

// Someone who may open a free day (a day no story character claims).
class Visitor : public engine::Component {
public:
    std::vector<engine::Sprite*> _faces;
    engine::SpriteRenderer* _template = nullptr;

    // Whether this visitor may come now.
    virtual bool CanCome() const = 0;
    // What the visitor does when the free day starts.
    virtual void OnSubscribe() = 0;

    // Waits for the day loop's free-day event; when it fires, OnSubscribe().
    void Subscribe();
    void ChangeSpriteState(int id);

    // The store int holding this visitor's stated day (a day the story keeps for its next visit);
    // empty: none. Not a character's own day-to-come key, which would bring it by itself.
    virtual std::string StatedDayKey() const { return {}; }
    // The stated day (0 when none).
    int StatedDay() const;
    // States the next visit for "Days" + amount.
    void NextDayComing(int amount);

    ::DayLogic* dayLogic() const { return _dayLogic; }

    // The fields every visitor shares, for the subclasses' Bind.
    template <class T> static void BindVisitor(engine::ClassBinder<T>& b) {
        b.field("_faces", &T::_faces);
        b.field("_template", &T::_template);
        b.field("_dayLogic", &T::_dayLogic);
        b.method("ChangeSpriteState", static_cast<void (T::*)(int)>(&Visitor::ChangeSpriteState));
        b.method("NextDayComing", static_cast<void (T::*)(int)>(&Visitor::NextDayComing));
    }

    ::DayLogic* _dayLogic = nullptr;

private:
    bool _subscribed = false;
};

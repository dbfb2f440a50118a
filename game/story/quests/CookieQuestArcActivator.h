#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

class OneQuestArc;
class SpecialCookie;

// Ticks the first sub-quest of an arc when the scene is created if its special cookie is done.
class CookieQuestArcActivator : public engine::Component {
public:
    OneQuestArc* _questPresenter = nullptr;
    SpecialCookie* _quest = nullptr;

    void Awake() override;
    static void Bind(engine::ClassBinder<CookieQuestArcActivator>& b);
};

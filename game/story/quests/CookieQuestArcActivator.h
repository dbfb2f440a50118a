#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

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

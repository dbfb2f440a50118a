#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

class NPCGiveQuest;
class OneQuestArc;
class SpecialCookie;

// The black-cookie order: tested once when the day scene is created.
class BlackCookie : public engine::Component {
public:
    OneQuestArc* _presenter = nullptr;
    NPCGiveQuest* _questGiver = nullptr;
    NPCGiveQuest* _npcFinish = nullptr;

    // "IsBlackCookie": the last bought cookie was glazed in black alone.
    static bool isDone();
    static void isDone(bool value);

    void Awake() override;
    static void Bind(engine::ClassBinder<BlackCookie>& b);
};

// A special-cookie order: ticks its quest when the last bought cookie met the order's rule.
class TargetCookie : public engine::Component {
public:
    SpecialCookie* _specialCookie = nullptr;
    OneQuestArc* _quest = nullptr;

    void Awake() override;
    static void Bind(engine::ClassBinder<TargetCookie>& b);
};

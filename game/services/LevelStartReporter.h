#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// Counts the starts of each day and reports "level_start" when its object is created.
class LevelStartReporter : public engine::Component {
public:
    // The store int "Days".
    static int Days();
    // The store int "AmountOfTries": repeated day starts over the whole game.
    static int AmountOfTries();
    static void AmountOfTries(int value);
    // The store int "<day>DayTry": how many times the current day was started.
    static int DayTry();
    static void DayTry(int value);
    // "День <day>", in every language.
    static std::string DayName(int day);

    void Awake() override;
    static void Bind(engine::ClassBinder<LevelStartReporter>& b);
};

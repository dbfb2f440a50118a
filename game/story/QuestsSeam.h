#pragma once
#include <string>

class Quests;

// Calls a story operation of the quest controller by the name its type binds ("KillBush",
// "BankirAnsYes"), so that callers need not see every operation's declaration. False when
// there is no controller or its type binds no such operation without an argument.
struct QuestsSeam {
    static bool Call(::Quests* quests, const std::string& operation);
};

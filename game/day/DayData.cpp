/*
 * Passes each figure of the settled day straight to and from SaveStore, keeping no copy in memory,
 * so a read gives what the store holds now. Closing a day and the streak bonus are the only logic.
 */
#include "game/day/DayData.h"

#include "game/progress/SaveStore.h"

float DayData::Tips() { return SaveStore::GetFloat("Tips"); }
void DayData::Tips(float value) { SaveStore::SetFloat("Tips", value); }
float DayData::Rent() { return SaveStore::GetFloat("Rent"); }
void DayData::Rent(float value) { SaveStore::SetFloat("Rent", value); }
float DayData::Revenue() { return SaveStore::GetFloat("Revenue"); }
void DayData::Revenue(float value) { SaveStore::SetFloat("Revenue", value); }
int DayData::AmountClients() { return SaveStore::GetInt("AmountClients"); }
void DayData::AmountClients(int value) { SaveStore::SetInt("AmountClients", value); }
int DayData::Mistakes() { return SaveStore::GetInt("Mistakes"); }
void DayData::Mistakes(int value) { SaveStore::SetInt("Mistakes", value); }
int DayData::WinStreak() { return SaveStore::GetInt("WinStreak"); }
void DayData::WinStreak(int value) { SaveStore::SetInt("WinStreak", value); }
bool DayData::AfterDay() { return SaveStore::GetInt("isAfterDay") == 1; }
void DayData::AfterDay(bool value) { SaveStore::SetInt("isAfterDay", value ? 1 : 0); }

int DayData::CountSettledDay() {
    // Lives to the end of the function, so both writes below fall inside it.
    SaveStore::Batch count;
    const int days = SaveStore::GetInt("Days");
    SaveStore::SetInt("Days", SaveStore::Add(days, 1));
    AfterDay(false);
    // The number from before the increment: with 4 stored, 5 is written and 4 returned.
    return days;
}

float DayData::WinStreakToKoef(int winStreak) {
    // Zero and negative streaks also get no bonus.
    if (winStreak <= 2) return 1.0f;
    if (winStreak <= 10) return 1.1f;
    if (winStreak <= 30) return 1.2f;
    return 1.3f;
}

#pragma once

// The record of the last settled day, kept in the store. Each property reads and writes one key.
class DayData {
public:
    static float Tips();                 // "Tips": the day's tips after the streak bonus
    static void Tips(float value);
    static float Rent();                 // "Rent": the day's rent, a negative amount
    static void Rent(float value);
    static float Revenue();              // "Revenue"
    static void Revenue(float value);
    static int AmountClients();          // "AmountClients"
    static void AmountClients(int value);
    static int Mistakes();               // "Mistakes"
    static void Mistakes(int value);
    static int WinStreak();              // "WinStreak"
    static void WinStreak(int value);
    // "isAfterDay": true from the settlement to the first showing of the end-of-day screen.
    // Stored as 1 or 0; only 1 reads as true.
    static bool AfterDay();
    static void AfterDay(bool value);
    // Counts the settled day: "Days" + 1 (held at the int limit) and the after-day flag cleared,
    // in one batch, so a stop in between can neither lose the count nor count twice. Returns the
    // day that was counted.
    static int CountSettledDay();

    // The streak bonus on the day's tips: 1.0 up to 2, 1.1 from 3, 1.2 from 11, 1.3 from 31.
    static float WinStreakToKoef(int winStreak);
};

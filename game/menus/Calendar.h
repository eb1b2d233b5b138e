// The calendar date the menus see: the device's local date, or the date a test or the command
// line (`--today YYYY-MM-DD`) sets. The daily panels and the game-centre prompt read it here
// and nowhere else, so a week of sign-ins can be shown in one run.
//
// Dates are whole days counted from 1970-01-01 (proleptic Gregorian), so "earlier" is a plain
// comparison. Their stored form is "YYYY-MM-DD"; anything else does not parse.
#pragma once

#include <optional>
#include <string>

namespace eng {
class Preferences;
}

class Calendar {
  public:
    // Today: the set date, else the device's local date.
    static int Today();
    // Sets the date the game sees from now on; std::nullopt goes back to the device's date.
    static void SetToday(std::optional<int> day);
    // Day number of a civil date; the caller checks the date with Valid first.
    static int FromCivil(int year, int month, int day);
    static bool Valid(int year, int month, int day);
    // "2026-12-24" for the day number.
    static std::string Format(int day);
    // Reads "YYYY-MM-DD" (a real date between years 1970 and 9999); false for anything else.
    static bool Parse(const std::string& text, int& day);
    // 1..31.
    static int DayOfMonth(int day);

    // The date stored under `key`; a missing key (or one that no longer reads as a date) is
    // set to today first.
    static int ReadOrCreate(eng::Preferences& prefs, const std::string& key);
    // Stores `day` under `key`.
    static void Store(eng::Preferences& prefs, const std::string& key, int day);
    // The daily panels' test: a later calendar date than the stored one, or the first day of
    // the counter (1), which lets a new save take its first gift on the day it was made.
    static bool DetectTime(int lastDay, int today, int counter);

  private:
    static std::optional<int> override_;
};

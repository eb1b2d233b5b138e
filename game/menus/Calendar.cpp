/*
 * Turns calendar dates into whole day numbers and back, so that dates can be kept as text and
 * compared as integers. Text goes through Parse and Valid before it is converted, and day numbers
 * return to text through CivilFromDays. Today looks at the shared override first, so a call of
 * SetToday also changes what ReadOrCreate stores afterwards.
 */
#include "game/menus/Calendar.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

std::optional<int> Calendar::override_;

namespace {

// Days from 1970-01-01 and back (Howard Hinnant's civil-date algorithms).
int DaysFromCivil(int y, int m, int d) {
    // January and February count to the year before, so a leap day comes last in its year. For
    // 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 +
    // 135080 - 719468 is 0.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int z, int& y, int& m, int& d) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    // Taking the leap days out first leaves years of 365 days for the division: the last day of an
    // era, 146096, becomes 145999, which gives year 399 and not 400.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}

}  // namespace

int Calendar::Today() {
    if (override_) return *override_;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void Calendar::SetToday(std::optional<int> day) {
    override_ = day;
}

int Calendar::FromCivil(int year, int month, int day) {
    return DaysFromCivil(year, month, day);
}

bool Calendar::Valid(int year, int month, int day) {
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = month == 2 && leap ? 29 : kDays[month - 1];
    return day <= last;
}

std::string Calendar::Format(int day) {
    int y, m, d;
    CivilFromDays(day, y, m, d);
    char text[40];  // room for any int year, as the compiler checks
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

bool Calendar::Parse(const std::string& text, int& day) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    // std::stoi accepts a sign or leading spaces and throws on letters, so these positions must be
    // digits before it runs.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const int y = std::stoi(text.substr(0, 4));
    const int m = std::stoi(text.substr(5, 2));
    const int d = std::stoi(text.substr(8, 2));
    if (!Valid(y, m, d)) return false;
    day = DaysFromCivil(y, m, d);
    return true;
}

int Calendar::DayOfMonth(int day) {
    int y, m, d;
    CivilFromDays(day, y, m, d);
    return d;
}

int Calendar::ReadOrCreate(eng::Preferences& prefs, const std::string& key) {
    int day = 0;
    if (prefs.HasKey(key) && Parse(prefs.GetString(key), day)) return day;
    if (prefs.HasKey(key))
        LOG_WARN("{} holds no date (\"{}\"): today from now on", key, prefs.GetString(key));
    day = Today();
    Store(prefs, key, day);
    return day;
}

void Calendar::Store(eng::Preferences& prefs, const std::string& key, int day) {
    prefs.SetString(key, Format(day));
}

// With the device clock set back, this stays false until the stored day has passed, unless counter
// is 1.
bool Calendar::DetectTime(int lastDay, int today, int counter) {
    return lastDay < today || counter == 1;
}

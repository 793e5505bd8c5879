/*
 * Converts a time point to fixed-width local text and back, with the profile store as the place
 * the text is kept. SaveDate writes what format() produces, and GetSavedDate passes the stored
 * text to parse(), so the two must agree on every column. parse() checks the layout, then the
 * digits, then the ranges and the calendar, and only then asks the C library for the instant.
 */
#include "game/menu/DateTimeExtension.h"

#include "engine/core/Log.h"
#include "game/profile/ProfileStore.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace game {

void DateTimeExtension::SaveDate(TimePoint _date, std::string_view Key) { ProfileStore::writeText(Key, format(_date)); }

DateTimeExtension::TimePoint DateTimeExtension::GetSavedDate(std::string_view key, TimePoint now) {
    if (!ProfileStore::contains(key)) {
        return now;
    }
    const std::string text = ProfileStore::readText(key);
    if (std::optional<TimePoint> t = parse(text)) {
        return *t;
    }
    engine::Log::warn("menu", "stored date '{}' under '{}' cannot be read; taking it as now", text, key);
    return now;
}

std::string DateTimeExtension::format(TimePoint t) {
    // Floor rounds towards the past even before 1970, where plain truncation would move the time
    // forward.
    const std::time_t seconds = engine::Application::Clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts months from 0 and years from 1900, so tm_mon 0 and tm_year 124 are written as
    // 01 and 2024.
    return fmt::format("{:02d}/{:02d}/{:04d} {:02d}:{:02d}:{:02d}", local.tm_mon + 1, local.tm_mday,
                       local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

std::optional<DateTimeExtension::TimePoint> DateTimeExtension::parse(std::string_view text) {
    // Exactly the written form: two-digit fields, a four-digit year, nothing before or after.
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    // num() returns 0 for a bad character, which is also a valid hour or minute, so failure is
    // carried in this flag and tested once after all six fields.
    bool ok = true;
    auto num = [&](std::size_t pos, std::size_t len) {
        int value = 0;
        for (std::size_t i = pos; i < pos + len; ++i) {
            const char c = text[i];
            if (c < '0' || c > '9') {
                ok = false;
                return 0;
            }
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const int month = num(0, 2), day = num(3, 2), year = num(6, 4);
    const int hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
    // These limits must come before mktime, which would quietly carry hour 25 into the next day
    // instead of refusing it. Negative values cannot occur, as num() accepts digits only.
    if (!ok || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const auto ymd = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                     std::chrono::day{static_cast<unsigned>(day)};
    if (!ymd.ok()) {
        return std::nullopt;  // 02/30, 04/31, 02/29 of a common year
    }
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // whatever daylight saving said at that moment
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    return engine::Application::Clock::from_time_t(t);
}

}  // namespace game

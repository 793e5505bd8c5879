// DateTimeExtension: keeps a local date and time in the profile as text and reads it back.
#pragma once

#include "engine/core/Application.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The text is always the locale-neutral "MM/dd/yyyy HH:mm:ss" in local time, whole seconds, no
// zone: the form the device's locale would give under neutral settings, and one whose reader
// never depends on the locale the device reports today.
class DateTimeExtension {
public:
    using TimePoint = engine::Application::Clock::time_point;

    // Stores the text form of `_date` under `Key`.
    static void SaveDate(TimePoint _date, std::string_view Key);
    // The stored date under `key`; `now` when the key is absent, and also (logged) when its text
    // cannot be read back, so that a damaged date never locks the daily reward away.
    static TimePoint GetSavedDate(std::string_view key, TimePoint now);

    // "MM/dd/yyyy HH:mm:ss" of `t` in local time (fractions of a second dropped).
    static std::string format(TimePoint t);
    // The local time of such a text; nothing for any other text, or a date that does not exist.
    static std::optional<TimePoint> parse(std::string_view text);
};

}  // namespace game

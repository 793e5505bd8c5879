/*
 * Opens web addresses and reads local time stamps. An address must pass isWebAddress() before
 * openUrl() hands it to the replacement opener, if one is set, or else to launchBrowser(), so both
 * receive only accepted addresses. Time parsing is separate and checks layout, digits and ranges
 * in that order before converting.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {

bool Application::isWebAddress(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) {
            return false;
        }
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            // Only the address is lowered, so prefixes must be given in lower case.
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) {
        return false;
    }
    // Control characters and spaces have no place in an address and could confuse a launcher.
    for (char ch : url) {
        // Where char is signed, bytes of 0x80 and up would be negative and fail the test below as
        // if they were control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

bool Application::openUrl(std::string_view url) {
    if (!isWebAddress(url)) {
        Log::warn("app", "refused to open '{}': only http and https addresses are opened", url);
        return false;
    }
    const std::string address(url);
    Log::info("app", "opening {}", address);
    return urlOpener_ ? urlOpener_(address) : launchBrowser(address);
}

bool Application::launchBrowser(const std::string& url) {
    // posix_spawnp passes the address as argv[1]: it is never parsed by a shell.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::warn("app", "could not start xdg-open for {}", url);
        return false;
    }
    // Reap it off the frame's path: xdg-open returns quickly after handing over.
    std::thread([pid]() {
        // Without this wait the finished child would stay behind as a zombie. It may block, hence
        // the detached thread, which holds its own copy of the pid.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    // True means the launcher started, not that a page was shown.
    return true;
}

bool Application::parseLocalTime(std::string_view text, Clock::time_point& out) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return false;
    }
    // Takes digits only, so signs and spaces are refused and no field can be negative. That is why
    // the hour, minute and second need only an upper limit below.
    auto num = [&](std::size_t pos, std::size_t len, int& value) {
        value = 0;
        for (std::size_t i = pos; i < pos + len; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
                return false;
            }
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) || !num(17, 2, s)) {
        return false;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) {
        return false;
    }
    std::tm tm{};
    // tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving applies at that moment.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) {
        return false;
    }
    // Written only on success; every failure leaves the caller's value alone.
    out = Clock::from_time_t(t);
    return true;
}

}  // namespace engine

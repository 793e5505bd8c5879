#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void assertionFailed(const char* file, int line, const char* condition, std::string_view message) {
    // Straight to stderr, not through Log: the log may be muted, and it takes a lock that the
    // failing code might hold.
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %.*s\n", file, line, condition,
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine

// Assert: SKYRAMP_ASSERT, the engine's debug check of a rule the code relies on.
#pragma once

#include <string_view>

// On in Debug and sanitizer builds (CMake defines SKYRAMP_ASSERTS=1 there) and wherever NDEBUG is
// not defined; off in RelWithDebInfo and Release, where the condition is not even evaluated.
#ifndef SKYRAMP_ASSERTS
#ifdef NDEBUG
#define SKYRAMP_ASSERTS 0
#else
#define SKYRAMP_ASSERTS 1
#endif
#endif

namespace engine {

// Writes "file:line: assertion failed: condition: message" to standard error, then aborts. Out of
// line so that the macro stays small at every use.
[[noreturn]] void assertionFailed(const char* file, int line, const char* condition, std::string_view message);

}  // namespace engine

#if SKYRAMP_ASSERTS
#define SKYRAMP_ASSERT(cond, message)                                       \
    do {                                                                    \
        if (!(cond)) {                                                      \
            ::engine::assertionFailed(__FILE__, __LINE__, #cond, message);  \
        }                                                                   \
    } while (false)
#else
// sizeof keeps the names in the condition used without evaluating them.
#define SKYRAMP_ASSERT(cond, message) \
    do {                              \
        (void)sizeof(!(cond));        \
    } while (false)
#endif

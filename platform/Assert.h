// Checks of broken contracts: a stale handle used, a scene connection left out, a sprite with no art,
// a scene singleton reached before its object started.
//
// BB_ASSERT(cond, msg) is compiled in when BOXBURST_ASSERTIONS is defined (debug, development and
// test builds; the build switches it off for release). A failed check writes file, line, the
// condition and the message to standard error and aborts, so the fault shows where it happens and
// not frames later as a white block or a call that silently did nothing. Without the definition the
// condition is not evaluated, so it must have no side effects; callers keep their safe fallback
// after the check, for the builds that do not check.
#pragma once

namespace bb {

/// Writes the report and aborts. Kept out of line so that a check costs one branch at its site.
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, const char* message);

#ifdef BOXBURST_ASSERTIONS
inline constexpr bool kAssertionsOn = true;
#else
inline constexpr bool kAssertionsOn = false;
#endif

} // namespace bb

#ifdef BOXBURST_ASSERTIONS
#define BB_ASSERT(cond, msg)                                                                                 \
    do {                                                                                                     \
        if (!(cond)) ::bb::AssertFailed(__FILE__, __LINE__, #cond, (msg));                                   \
    } while (false)
#else
// Not evaluated, but still compiled: a value used only in a check does not turn unused.
#define BB_ASSERT(cond, msg)                                                                                 \
    do {                                                                                                     \
        static_cast<void>(sizeof(!(cond)));                                                                  \
    } while (false)
#endif

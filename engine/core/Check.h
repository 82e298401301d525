#pragma once
#include <string_view>

// Checks for recoverable misuse by a caller (re-parenting a node under itself, unbalanced
// calls). A failed check stops a debug build at once; a release build logs the file, line and
// message as an error and returns from the function, so the frame goes on.
#define PEL_CHECK_OR_RETURN(cond, msg)                 \
  do {                                                 \
    if (!(cond)) [[unlikely]] {                        \
      ::Check::Fail(__FILE__, __LINE__, #cond, (msg)); \
      return;                                          \
    }                                                  \
  } while (0)

// The same for a function that returns a value: `value` on failure.
#define PEL_CHECK_OR_RETURN_VALUE(cond, msg, value)    \
  do {                                                 \
    if (!(cond)) [[unlikely]] {                        \
      ::Check::Fail(__FILE__, __LINE__, #cond, (msg)); \
      return value;                                    \
    }                                                  \
  } while (0)

namespace Check {
// Logs "file:line: check failed (cond): message"; in a debug build, then aborts.
void Fail(const char* file, int line, const char* condition, std::string_view message);
}  // namespace Check

/*
 * Logs before asserting, since the assert may end the process; with NDEBUG defined, Fail returns
 * to its caller.
 */
#include "engine/core/Check.h"

#include <cassert>
#include <string>

#include <fmt/format.h>

#include "engine/core/Debug.h"

void Check::Fail(const char* file, int line, const char* condition, std::string_view message) {
  Debug::LogError(fmt::format("{}:{}: check failed ({}): {}", file, line, condition, message));
  assert(!"check failed; see the log line above");
}

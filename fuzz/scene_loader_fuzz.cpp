// The scene loader on any text, with every engine and game component registered: it must
// build the scene or refuse it with one message that begins with a file name, and leave
// nothing of a refused scene behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/scenefile/SceneLoader.h"

namespace {
volatile size_t observed = 0;  // keeps the results live, so nothing is optimised away
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Debug::SetSink([](Debug::Level, const std::string& line) { observed = observed + line.size(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Engine engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto error = SceneLoader::LoadText(text, "fuzz.json");
  if (error) {
    if (error->empty() || error->find(".json") == std::string::npos) std::abort();
    if (engine.SceneRoot().ChildCount() != 0 || engine.StagingRoot().ChildCount() != 0) std::abort();
    observed = observed + error->size();
    return 0;
  }
  observed = observed + static_cast<size_t>(engine.SceneRoot().ChildCount());
  return 0;
}

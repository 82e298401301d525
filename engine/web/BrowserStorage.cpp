#include "engine/web/BrowserStorage.h"

#include <emscripten.h>

// The page's pelmoraSync (pre.js) runs one FS.syncfs at a time and queues one more behind it.
void BrowserStorage::Committed() {
  EM_ASM({
    if (Module.pelmoraSync) Module.pelmoraSync();
  });
}

#pragma once
#include <string>

// One game per data folder: an advisory lock (flock) on "Pelmora.lock" in the folder, held
// until the process ends, however it ends (the kernel lets go of it then, a SIGKILL too).
// The file holds the process id of the game that holds it, so a second game can name it.
// The web build takes none: a page's tabs are kept apart by the page.
namespace DataFolderLock {

inline constexpr const char* fileName = "Pelmora.lock";

enum class Outcome {
  taken,        // this process holds the folder
  heldByOther,  // another game plays on it; `error` names the folder and that game
  unavailable,  // no lock file can be opened (a read-only folder); `error` says why
};

Outcome Take(const std::string& dir, std::string* error);
void Release();  // for tests: lets go of the folder this process holds

}  // namespace DataFolderLock

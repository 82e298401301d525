#pragma once
#include <optional>
#include <string>
#include <vector>

// Finds the folder of scenes, templates and tables. An installed game keeps it beside its
// executable (<prefix>/bin/pelmora, <prefix>/share/pelmora); a developer build runs from
// the build tree and falls back to the source tree's content/, compiled in.
class ContentFolder {
 public:
  // The folders to try, in order, for an executable in `executableDir` (empty: unknown).
  static std::vector<std::string> Candidates(const std::string& executableDir);
  // The first candidate that holds content; none, with the folders tried in `error`.
  static std::optional<std::string> Find(const std::string& executableDir, std::string* error = nullptr);
  static std::optional<std::string> FirstWithContent(const std::vector<std::string>& folders, std::string* error);
  // Application::contentPath once set, else the source tree's (tests and tools).
  static std::string Current();
  static bool HoldsContent(const std::string& folder);  // it has scenes/build.json
};

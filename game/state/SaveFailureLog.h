#pragma once
#include <string>

// What the log says about a save file that cannot be written: one line when the failures
// start, at most one a minute while they go on (a failing save is retried every few
// seconds), and one when a save works again. Minutes are of unscaled game time.
class SaveFailureLog {
 public:
  static constexpr float repeatSeconds = 60.0f;

  // `where` names the file; `hadFile`: an earlier save is still there and stays whole.
  void Failed(const std::string& where, const std::string& error, bool hadFile);
  void Succeeded(const std::string& where);
  bool IsFailing() const { return failures > 0; }

 private:
  int failures = 0;         // in a row, since the last save that worked
  int unreported = 0;       // failures since the last line
  float lastLine = 0.0f;    // unscaled time of the last line
};

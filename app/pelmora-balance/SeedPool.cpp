/*
 * Forks one child per seed, and each child plays its seed and leaves the report as a JSON file in
 * the work folder. The parent keeps the job slots filled, waits for a child to end, then reads and
 * deletes that child's file. Both sides work out the file's path from the settings, the seed and
 * the parent's pid, so the pid is taken before the first fork.
 */
#include "app/pelmora-balance/SeedPool.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include <sys/wait.h>
#include <unistd.h>

#include "app/pelmora-balance/SeedRun.h"

namespace {

namespace fs = std::filesystem;

// Named with the parent's pid, so two tools writing into one folder keep apart.
fs::path ReportPath(const SeedPoolSettings& settings, unsigned long long seed, pid_t parent) {
  return fs::path(settings.workDir) / (".seed-" + std::to_string(seed) + "-" + std::to_string(parent) + ".json");
}

// The child's whole life: play, write the report, leave without running the parent's exit handlers.
[[noreturn]] void PlayInChild(const SeedPoolSettings& settings, unsigned long long seed, const fs::path& path) {
  SeedReport report;
  std::string error;
  int code = 0;
  if (!RunSeed({seed, settings.seconds, settings.contentDir, settings.profile}, report, &error)) {
    std::fprintf(stderr, "pelmora-balance: seed %llu: %s\n", seed, error.c_str());
    code = 1;
  } else {
    std::ofstream out(path);
    out << ToJson(report).dump() << "\n";
    if (!out) {
      std::fprintf(stderr, "pelmora-balance: seed %llu: cannot write %s\n", seed, path.c_str());
      code = 1;
    }
  }
  // The report's stream has closed with its block, but _exit flushes no stdio buffers, so messages
  // still held there are pushed out by hand.
  std::fflush(nullptr);
  _exit(code);
}

bool Collect(const fs::path& path, int status, unsigned long long seed, SeedReport& report, std::string& errors) {
  std::error_code ec;
  bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (ok) {
    std::ifstream in(path);
    // Exit code 0 is not enough: the file must also parse and hold a seed report. With exceptions
    // off, bad JSON comes back as a discarded value.
    auto j = nlohmann::json::parse(in, nullptr, false);
    std::string why;
    ok = !j.is_discarded() && FromJson(j, report, &why);
  }
  if (!ok) errors += "seed " + std::to_string(seed) + " failed; ";
  fs::remove(path, ec);
  return ok;
}

}  // namespace

bool PlaySeeds(const SeedPoolSettings& settings, std::vector<SeedReport>& reports, std::string* error) {
  std::map<pid_t, unsigned long long> running;
  std::map<unsigned long long, SeedReport> done;
  std::string errors;
  const pid_t parent = ::getpid();
  // A child inherits a copy of unflushed output and would print it again at its own flush.
  std::fflush(nullptr);
  // Counted, not compared with first + seeds: the last seed may be the largest there is.
  int started = 0;
  // With 3 seeds and 2 jobs, two start at once and the third waits for one to end. A seed whose
  // fork fails still counts as started, so it is reported and not tried again.
  while (started < settings.seeds || !running.empty()) {
    while (started < settings.seeds && static_cast<int>(running.size()) < settings.jobs) {
      const unsigned long long next = settings.firstSeed + static_cast<unsigned long long>(started++);
      const pid_t pid = ::fork();
      if (pid == 0) PlayInChild(settings, next, ReportPath(settings, next, parent));
      if (pid < 0) {
        errors += "cannot start seed " + std::to_string(next) + "; ";
      } else {
        running[pid] = next;
      }
    }
    int status = 0;
    const pid_t finished = ::waitpid(-1, &status, 0);
    if (finished < 0) break;
    auto it = running.find(finished);
    if (it == running.end()) continue;
    const unsigned long long seed = it->second;
    running.erase(it);
    SeedReport report;
    // Children end in any order; the map keyed by seed puts the reports back in seed order.
    if (Collect(ReportPath(settings, seed, parent), status, seed, report, errors)) done[seed] = std::move(report);
  }
  reports.clear();
  for (auto& [seed, report] : done) reports.push_back(std::move(report));
  if (error) *error = errors;
  return errors.empty();
}

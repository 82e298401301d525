// pelmora-balance: the autopilot plays many seeds headless, several at once; the report
// of money, rank and purchases over time, a chart of it and a summary table.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/pelmora-balance/BalanceChart.h"
#include "app/pelmora-balance/BalanceOptions.h"
#include "app/pelmora-balance/BalanceSummary.h"
#include "app/pelmora-balance/SeedPool.h"
#include "engine/frame/PlatformPaths.h"
#include "engine/platform/ContentFolder.h"

namespace {

namespace fs = std::filesystem;

// Seeds go out in the order PlaySeeds gave them, and ordered_json keeps the keys as ToJson
// inserted them. The stream's state, tested after writing, also tells of a file that could not be
// opened.
bool WriteReport(const std::vector<SeedReport>& reports, const fs::path& path) {
  nlohmann::ordered_json seeds = nlohmann::ordered_json::array();
  for (const SeedReport& r : reports) seeds.push_back(ToJson(r));
  std::ofstream out(path);
  out << nlohmann::ordered_json{{"seeds", seeds}}.dump(1) << "\n";
  if (out) return true;
  std::fprintf(stderr, "pelmora-balance: cannot write %s\n", path.c_str());
  return false;
}

// Found out before hours of play, not after: each seed's report and the chart go there.
bool CanWriteInto(const fs::path& dir, std::string& why) {
  // With O_EXCL the open fails rather than reuse a file already there, so the unlink below removes
  // only a file made here.
  const fs::path probe = dir / (".write-check-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// hardware_concurrency may return 0 when it cannot tell, and a pool with no slots would start no
// seed, so the floor is 1.
int DefaultJobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace

int main(int argc, char** argv) {
  BalanceOptions options;
  bool exitNow = false;
  if (int code = ParseBalanceOptions(argc, argv, options, exitNow); exitNow) return code;
  std::error_code ec;
  fs::create_directories(options.outDir, ec);
  // The error code above is not read: what counts is that a folder is there afterwards, whether
  // made now or earlier.
  if (!fs::is_directory(options.outDir)) {
    std::fprintf(stderr, "pelmora-balance: cannot make the folder %s\n", options.outDir.c_str());
    return 1;
  }
  if (std::string why; !CanWriteInto(options.outDir, why)) {
    std::fprintf(stderr, "pelmora-balance: cannot write into the folder %s (%s)\n", options.outDir.c_str(), why.c_str());
    return 1;
  }

  std::string error;
  const auto content = ContentFolder::Find(PlatformPaths::ExecutableDir(), &error);
  if (!content) {
    std::fprintf(stderr, "pelmora-balance: %s\n", error.c_str());
    return 1;
  }
  SeedPoolSettings pool{options.firstSeed, options.seeds, options.jobs > 0 ? options.jobs : DefaultJobs(),
                        options.Seconds(), *content, options.profile, options.outDir};
  const auto started = std::chrono::steady_clock::now();
  std::vector<SeedReport> reports;
  const bool allPlayed = PlaySeeds(pool, reports, &error);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!allPlayed) std::fprintf(stderr, "pelmora-balance: %s\n", error.c_str());
  // A failed seed does not stop the run: the others are still reported, and the exit code at the
  // end is 1. With no report at all there is nothing to write or draw.
  if (reports.empty()) return 1;

  const fs::path out(options.outDir);
  if (!WriteReport(reports, out / "report.json")) return 1;
  // The JSON is already written here, so a chart that fails costs only a message and leaves the
  // exit code alone.
  if (!DrawBalanceChart(reports, options.Seconds(), *content, (out / "chart.png").string(), &error))
    std::fprintf(stderr, "pelmora-balance: %s\n", error.c_str());
  std::printf("%s", FormatSummary(Summarize(reports, options.Seconds())).c_str());
  std::printf("Profile: %s\n", options.profile.c_str());
  // The last figure is game time played over wall time, divided by the seeds that can run side by
  // side, which is never more than the seed count. Eight seeds of 600 s in 100 s with 4 jobs give
  // 4800 / 100 / 4 = 12x.
  std::printf("%d seeds x %s of game time in %.1f s of wall time (%d at once): %.0fx real time per seed\n",
              static_cast<int>(reports.size()), FormatTime(options.Seconds()).c_str(), wall, pool.jobs,
              options.Seconds() * static_cast<double>(reports.size()) / wall / std::min(pool.jobs, options.seeds));
  std::printf("Report: %s, chart: %s\n", (out / "report.json").c_str(), (out / "chart.png").c_str());
  return allPlayed ? 0 : 1;
}

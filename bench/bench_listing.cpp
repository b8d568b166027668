// Runs `tovakomf inspect` and `tovakomf inspect --json` on a generated OMF
// file of about 100,000 objects (a composition of 32,000 clips with
// transitions and fillers on 24 tracks, playing 1,000 external WAV files of
// which every tenth is missing) and prints the time of each, as a user waits
// for it: the whole process, output written to a file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "omf/toolkit/omf_toolkit.h"
#include "omf/toolkit/omf_toolkit_create.h"
#include "support/generated_session.h"

extern char** environ;

namespace {

constexpr int kTracks = 24;
constexpr int kClips = 32000;
constexpr int kMediaFiles = 1000;
constexpr int kRuns = 5;

// Seconds one run of tovakomf took, its output sent to `out`; negative when
// it failed.
double Run(const std::vector<std::string>& args, const std::string& out) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void Measure(const char* what, const std::vector<std::string>& args, const std::string& out, double target) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const double t = Run(args, out);
    if (t < 0) {
      std::printf("%-6s tovakomf failed\n", what);
      return;
    }
    times.push_back(t);
  }
  std::sort(times.begin(), times.end());
  std::printf("%-6s best %.3f s, median %.3f s of %d runs (target %.1f s), %.1f MB of output\n", what, times.front(),
              times[times.size() / 2], kRuns, target, std::filesystem::file_size(out) / 1e6);
}

}  // namespace

int main() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tovak_bench_listing_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string omf = (dir / "bench.omf").string();
  if (!tovak::bench::GenerateSession(dir, omf, {kTracks, kClips, kMediaFiles, 10})) {
    std::printf("generating the OMF file failed\n");
    std::filesystem::remove_all(dir);
    return 1;
  }
  const std::string text = (dir / "listing.txt").string();
  if (Run({TOVAK_HOST_PATH, "inspect", omf}, text) < 0) {
    std::printf("tovakomf inspect failed\n");
    std::filesystem::remove_all(dir);
    return 1;
  }
  std::string objects;
  std::ifstream listing(text);
  for (std::string line; std::getline(listing, line);)
    if (line.rfind("Objects: ", 0) == 0) objects = line.substr(9, line.find(',') - 9);
  std::printf("generated %s: %d clips on %d tracks, %d WAV files (every tenth missing), %.1f MB; objects %s\n",
              omf.c_str(), kClips, kTracks, kMediaFiles, std::filesystem::file_size(omf) / 1e6, objects.c_str());
  Measure("text", {TOVAK_HOST_PATH, "inspect", omf}, text, 0.5);
  Measure("json", {TOVAK_HOST_PATH, "inspect", "--json", omf}, (dir / "listing.json").string(), 1.0);
  std::filesystem::remove_all(dir);
  return 0;
}

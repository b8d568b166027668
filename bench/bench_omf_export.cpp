// Runs the OMF export on generated projects and prints its figures:
//  - 100,000 clips on 24 tracks playing 1,000 external media files, with
//    fades and crossfades (OMF 2.x and 1.x): clips per second, peak memory;
//  - embedded audio served by the host stand-in's callbacks from a
//    generated 24-bit WAV file (one mono source, then one stereo source of
//    the same size): MB per second beside a plain buffered copy of the
//    same file in the same run, host calls, peak memory.
// Each step runs in a child process of its own, so that its peak memory is
// its own.
// Usage: bench_omf_export [folder for the temporary files] [MiB of audio] [clips|mono|stereo]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "audio/audio_file_type.h"
#include "host/host_audio_server.h"
#include "model/host_access.h"
#include "omf_export/omf_writer.h"
#include "time/frame_rate.h"
#include "time/sample_rate.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

void RunStep(const std::function<void()>& step) {
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    step();
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

// Processor time of this process so far (user and system), which the
// other work on a shared machine does not inflate as it does wall time.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double PeakMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

void PutLE(std::FILE* f, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

// A PCM WAVE file of `frames` frames of noise.
bool WriteWav(const std::string& path, uint32_t channels, uint32_t bits, uint64_t frames) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint64_t bytes = frames * channels * (bits / 8);
  std::fwrite("RIFF", 1, 4, f);
  PutLE(f, 36 + bytes, 4);
  std::fwrite("WAVEfmt ", 1, 8, f);
  PutLE(f, 16, 4);
  PutLE(f, 1, 2);
  PutLE(f, channels, 2);
  PutLE(f, 48000, 4);
  PutLE(f, 48000 * channels * (bits / 8), 4);
  PutLE(f, channels * (bits / 8), 2);
  PutLE(f, bits, 2);
  std::fwrite("data", 1, 4, f);
  PutLE(f, bytes, 4);
  static const std::vector<uint8_t> block = [] {
    std::vector<uint8_t> noise(1 << 20);
    std::mt19937 random(7);
    for (auto& b : noise) b = static_cast<uint8_t>(random());
    return noise;
  }();
  for (uint64_t left = bytes; left > 0;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
    if (std::fwrite(block.data(), 1, n, f) != n) break;
    left -= n;
  }
  return std::fclose(f) == 0;
}

// Copies a file through a buffer of one export block: what the export's
// own copy is measured against.
double PlainCopySeconds(const std::string& from, const std::string& to) {
  const auto start = Clock::now();
  std::FILE* in = std::fopen(from.c_str(), "rb");
  std::FILE* out = std::fopen(to.c_str(), "wb");
  std::vector<char> buffer(tovak::kHostBlockBytes);
  size_t n;
  while (in && out && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) std::fwrite(buffer.data(), 1, n, out);
  if (in) std::fclose(in);
  if (out) std::fclose(out);
  const double seconds = Seconds(start);
  std::filesystem::remove(to);
  return seconds;
}

struct Project100k {
  tovak::Project project;
  tovak::SourceList sources;
  std::atomic<uint32_t> abort{0};
};

void FillClips(Project100k& p, const std::string& folder, int tracks, int clips, int media) {
  using namespace tovak;
  InitProject(p.project);
  SetSampleRateCode(p.project, kSampleRate48000);
  SetFrameRateCode(p.project, kFrameRate25);
  SetTitle(p.project, "Benchmark", 9);
  for (int m = 0; m < media; ++m) {
    const std::string path = folder + "/media" + std::to_string(m) + ".wav";
    WriteWav(path, 1 + m % 2, 16, 16);
    auto s = std::make_unique<Source>();
    s->index = static_cast<uint32_t>(m + 1);
    s->path = path;
    s->channelCount = 1 + m % 2;
    s->length = 48000 * 600;
    p.sources.sources.push_back(std::move(s));
  }
  std::mt19937 random(11);
  for (int t = 0; t < tracks; ++t) AddTrack(p.project, static_cast<uint16_t>(t), "Track " + std::to_string(t + 1));
  for (int i = 0; i < clips; ++i) {
    const int t = i % tracks;
    const int n = i / tracks;
    Event e;
    e.track = static_cast<uint16_t>(t);
    const int m = static_cast<int>(random() % media);
    e.sourcePath = p.sources.sources[m]->path;
    e.sourceChannel = m % 2 ? random() % 2 : 0;
    // Clips two seconds apart; every third one overlaps the one before.
    e.destination = uint64_t(n) * 96000 - (n % 3 == 2 ? 4800 : 0);
    e.length = 86400 + (n % 3 == 2 ? 4800 : 0);
    e.sourceOffset = random() % 480000;
    e.fadeInLength = n % 3 == 2 ? 2400 : 480;
    e.fadeOutLength = n % 4 == 0 ? 960 : 0;
    e.name = "clip " + std::to_string(i);
    AddEvent(p.project, e);
  }
}

void BenchClips(const std::string& folder, bool omf2) {
  using namespace tovak;
  const std::string media = folder + "/clips-media";
  std::filesystem::create_directories(media);
  Project100k p;
  FillClips(p, media, 24, 100000, 1000);
  OmfWriter writer(p.project, p.sources, nullptr, p.abort);
  writer.omfVersion2 = omf2 ? 1 : 0;
  const std::string out = folder + "/clips.omf";
  const auto start = Clock::now();
  const double cpu = CpuSeconds();
  const int32_t status = writer.Run(out);
  const double seconds = Seconds(start);
  const double exportCpu = CpuSeconds() - cpu;
  std::printf("external media, OMF %s: 100000 clips on 24 tracks, 1000 media files: %.2f s, %.0f clips/s, "
              "processor time %.2f s, status %d, file %.1f MB, peak memory %.1f MB\n",
              omf2 ? "2.x" : "1.x", seconds, 100000 / seconds, exportCpu, status,
              std::filesystem::exists(out) ? std::filesystem::file_size(out) / 1e6 : 0.0, PeakMB());
  std::filesystem::remove(out);
  std::filesystem::remove_all(media);
}

void BenchEmbedded(const std::string& folder, uint32_t channels, uint64_t mib) {
  using namespace tovak;
  const std::string wav = folder + "/source-" + std::to_string(channels) + ".wav";
  const uint64_t frames = mib * 1024 * 1024 / (3 * channels);
  if (!WriteWav(wav, channels, 24, frames)) {
    std::printf("cannot write %s\n", wav.c_str());
    return;
  }
  // The copy runs before and after the export; the faster counts, so that
  // the export is not flattered by what the disk cache did.
  double cpu = CpuSeconds();
  double copySeconds = PlainCopySeconds(wav, folder + "/copy.wav");
  const double copyCpu = CpuSeconds() - cpu;

  Project100k p;
  InitProject(p.project);
  SetSampleRateCode(p.project, kSampleRate48000);
  SetFrameRateCode(p.project, kFrameRate25);
  auto s = std::make_unique<Source>();
  s->index = 1;
  s->path = wav;
  p.sources.sources.push_back(std::move(s));
  AddTrack(p.project, 0, "A");
  Event e;
  e.sourcePath = wav;
  e.length = frames;
  e.name = "all";
  AddEvent(p.project, e);

  host::HostAudioServer server;
  server.AddSource(0, wav);
  server.MakeCurrent();
  HostAccessTable table;
  table.audioFormat = kAudioFileTypeWave;
  table.bitDepthOption = kDepthOption24;
  table.sampleRateCode = kSampleRate48000;
  table.currentSourceFn = &host::HostAudioServer::CurrentSource;
  table.sourceLengthFn = &host::HostAudioServer::SourceLength;
  table.sourceFormatFn = &host::HostAudioServer::SourceFormat;
  table.readAudioFn = &host::HostAudioServer::ReadAudio;
  p.sources.hostAccess = &table;

  OmfWriter writer(p.project, p.sources, nullptr, p.abort);
  writer.embedMedia = 1;
  writer.audioFormat = kAudioFileTypeWave;
  const std::string out = folder + "/embedded.omf";
  const auto start = Clock::now();
  cpu = CpuSeconds();
  const int32_t status = writer.Run(out);
  const double seconds = Seconds(start);
  const double exportCpu = CpuSeconds() - cpu;
  std::filesystem::remove(out);
  copySeconds = std::min(copySeconds, PlainCopySeconds(wav, folder + "/copy.wav"));
  const double mb = frames * channels * 3 / 1e6;
  std::printf("embedded %s 24-bit, %.0f MB of audio: %.2f s, %.0f MB/s; plain copy %.2f s, %.0f MB/s (%.0f%%); "
              "processor time %.2f s against the copy's %.2f s; status %d; %llu host calls; peak memory %.1f MB\n",
              channels == 1 ? "mono" : "stereo", mb, seconds, mb / seconds, copySeconds, mb / copySeconds,
              100.0 * copySeconds / seconds, exportCpu, copyCpu, status,
              static_cast<unsigned long long>(server.calls()), PeakMB());
  std::filesystem::remove(out);
  std::filesystem::remove(wav);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
  const uint64_t mib = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024;
  const std::string work = folder + "/tovak-bench-export-" + std::to_string(getpid());
  std::filesystem::create_directories(work);
  const std::string only = argc > 3 ? argv[3] : "";
  if (only.empty() || only == "clips") {
    RunStep([&] { BenchClips(work, true); });
    RunStep([&] { BenchClips(work, false); });
  }
  if (only.empty() || only == "mono") RunStep([&] { BenchEmbedded(work, 1, mib); });
  if (only.empty() || only == "stereo") RunStep([&] { BenchEmbedded(work, 2, mib); });
  std::filesystem::remove_all(work);
  return 0;
}

// A generated OMF session for the benchmarks: a composition of clips on
// sound tracks, with a dissolve after every tenth clip and a filler after
// every tenth but fifth, playing external WAV files written beside it and
// named by locators of another machine's folder ("D:\Media\m0000.wav").
#pragma once
#include <filesystem>
#include <string>

namespace tovak::bench {

struct SessionShape {
  int tracks = 24;
  int clips = 100000;
  int mediaFiles = 1000;
  // Every Nth media file (counting from 1) is left unwritten; 0 writes all.
  int missingEvery = 0;
};

// Writes the media into `dir` and the OMF file at `omf`; false on any failure.
bool GenerateSession(const std::filesystem::path& dir, const std::string& omf, const SessionShape& shape);

// A 480-frame mono 16-bit 48 kHz WAV file of silence.
void WriteSilentWav(const std::filesystem::path& path);

// The name of media file `i`: "m0000.wav" and on.
std::string MediaName(int i);

}  // namespace tovak::bench

// libFuzzer target: the WAV and AIFF fact readers and the content sniffing
// on one file of arbitrary bytes.
#include <cstdint>

#include "audio/aiff_info.h"
#include "audio/audio_file_type.h"
#include "audio/wave_info.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = tovak::fuzz::WriteInput(data, size, ".audio");
  if (path.empty()) return 0;
  tovak::AudioFileInfo info;
  tovak::ReadWaveInfo(path.c_str(), info);
  tovak::ReadAiffInfo(path.c_str(), info);
  tovak::AudioFileTypeOfContent(path.c_str());
  return 0;
}

/*
 * Serves a plug-in's four audio callbacks from the files an ADL names. Load or AddSource fills a
 * list of Sources, and MakeCurrent points a file-wide pointer at the server, which is how the
 * static callbacks reach it. CurrentSource offers Source numbers in list order, then -1. The other
 * three find a Source by number through Find, which opens its file on first use and caches the
 * last hit. ReadAudio copies one channel of a per-Source window of decoded 32-bit samples out at
 * 16 or 24 bits.
 */
#include "host/host_audio_server.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "adl/adl_reader.h"
#include "host/audio_sample_file.h"
#include "model/project.h"
#include "model/source_list.h"
#include "platform/scripted_user_interface.h"

namespace tovak::host {

namespace {

// Answers of the read function.
constexpr uint32_t kReadOk = 0;
constexpr uint32_t kReadNoSource = 2;
constexpr uint32_t kReadFailed = 3;

// Samples decoded at a time per Source, whatever its channel count.
constexpr uint64_t kWindowSamples = 1 << 20;

// MakeCurrent sets this, and the destructor of the server it points at clears it. While it is
// null, every callback answers as if no source exists.
HostAudioServer* current = nullptr;

// Samples are decoded as 32-bit full scale; a narrower width keeps the top
// bits rounded to the nearest value (halves up), clipped where rounding
// would pass the largest one.
int32_t Narrow(int32_t sample, int shift) {
  // Adds half of the dropped range before shifting. Rounding only moves values up, so only the top
  // needs a clip: with shift 16, 0x7FFF8000 becomes 32768 and is clipped to 32767, while the
  // lowest input maps to the lowest output unclipped.
  const int64_t rounded = (int64_t{sample} + (int64_t{1} << (shift - 1))) >> shift;
  const int64_t top = (int64_t{1} << (31 - shift)) - 1;
  return static_cast<int32_t>(std::min(rounded, top));
}

}  // namespace

// The window holds windowFrames interleaved frames, starting at frame windowStart.
struct HostAudioServer::Source {
  uint32_t number = 0;
  std::string path;
  AudioSampleFile file;
  bool opened = false;  // tried to open
  bool usable = false;
  std::string problem;  // why it is not usable
  std::vector<int32_t> window;
  uint64_t windowStart = 0;
  uint64_t windowFrames = 0;

  // Tries the file once; later calls repeat that answer, and a failure's message stays in problem.
  bool Open() {
    if (!opened) {
      opened = true;
      usable = file.Open(path, problem);
    }
    return usable;
  }

  // Makes the window hold `frame`; false past the end or on a read failure.
  bool Fill(uint64_t frame) {
    if (frame >= windowStart && frame < windowStart + windowFrames) return true;
    if (frame >= file.frames()) return false;
    // At least one frame, whatever the channel count: two channels give 524288 frames per window.
    const uint64_t capacity = std::max<uint64_t>(1, kWindowSamples / file.channels());
    window.resize(static_cast<size_t>(capacity * file.channels()));
    windowStart = frame;
    windowFrames = file.ReadFrames(frame, capacity, window.data());
    return windowFrames > 0;
  }
};

HostAudioServer::HostAudioServer() = default;

HostAudioServer::~HostAudioServer() {
  if (current == this) current = nullptr;
}

bool HostAudioServer::Load(const std::string& adlPath, std::string* reason) {
  // The plug-in reports what is wrong with the ADL; this reading stays quiet.
  auto previous = SetUserInterface(std::make_unique<ScriptedUserInterface>());
  Project project;
  InitProject(project);
  SourceList list;
  // ReadAdl runs under the scripted interface, which is restored before status is checked, so the
  // caller's interface is back on both paths.
  const int32_t status = ReadAdl(adlPath, project, list);
  SetUserInterface(std::move(previous));
  if (status != 0) {
    if (reason) *reason = "the ADL file " + adlPath + " could not be read";
    return false;
  }
  for (const auto& source : list.sources) AddSource(HostSourceNumber(*source), source->path);
  ResetProject(project);
  return true;
}

void HostAudioServer::AddSource(uint32_t number, const std::string& path) {
  auto source = std::make_unique<Source>();
  source->number = number;
  source->path = path;
  sources_.push_back(std::move(source));
}

void HostAudioServer::MakeCurrent() { current = this; }

void HostAudioServer::Install(TovakPluginInterface& plugin) {
  MakeCurrent();
  plugin.SetCurrentSourceCallback(&CurrentSource);
  plugin.SetReadAudioCallback(&ReadAudio);
  plugin.SetSourceLengthCallback(&SourceLength);
  plugin.SetSourceFormatCallback(&SourceFormat);
}

HostAudioServer::Source* HostAudioServer::Find(uint32_t number) {
  // The plug-in asks for one source many times in a row.
  if (last_ && last_->number == number) return last_;
  // last_ is set only after Open succeeds, so a cache hit is always a usable Source; unusable ones
  // are searched for again on each call.
  for (auto& source : sources_)
    if (source->number == number) {
      if (!source->Open()) return nullptr;
      last_ = source.get();
      return last_;
    }
  return nullptr;
}

std::vector<std::string> HostAudioServer::Problems() const {
  std::vector<std::string> problems;
  for (const auto& source : sources_)
    if (source->opened && !source->usable) problems.push_back(source->path + " " + source->problem);
  return problems;
}

int32_t HostAudioServer::CurrentSource() {
  if (!current) return -1;
  ++current->calls_;
  // next_ is never reset, so once past the end every call returns -1.
  if (current->next_ >= current->sources_.size()) return -1;
  return static_cast<int32_t>(current->sources_[current->next_++]->number);
}

uint64_t HostAudioServer::SourceLength(uint32_t number) {
  if (!current) return 0;
  ++current->calls_;
  Source* source = current->Find(number);
  return source ? source->file.frames() : 0;
}

int32_t HostAudioServer::SourceFormat(uint32_t number, uint32_t* channels, uint32_t* bits, uint32_t, uint32_t) {
  if (!current) return 0;
  ++current->calls_;
  Source* source = current->Find(number);
  if (!source) return 0;
  if (channels) *channels = source->file.channels();
  if (bits) *bits = source->file.bits();
  return 1;
}

uint32_t HostAudioServer::ReadAudio(void* buffer, uint32_t bufferSize, uint32_t depthFlag, uint32_t,
                                    uint32_t number, uint32_t channel, uint32_t positionLow,
                                    uint32_t positionHigh, uint32_t frameCount, uint32_t, uint32_t* status) {
  uint32_t scratch;
  if (!status) status = &scratch;
  if (!current || !buffer) {
    *status = kReadNoSource;
    return 0;
  }
  ++current->calls_;
  Source* source = current->Find(number);
  if (!source || channel >= source->file.channels()) {
    *status = kReadNoSource;
    return 0;
  }
  // Bytes per output sample: 3 when depthFlag is set, else 2. A 1000-byte buffer takes 333 samples
  // at 24 bits or 500 at 16, and wanted is the smaller of that and frameCount.
  const uint32_t width = depthFlag ? 3 : 2;
  const uint32_t fits = bufferSize / width;
  const uint32_t wanted = std::min(frameCount, fits);
  uint64_t frame = (uint64_t{positionHigh} << 32) | positionLow;
  const size_t channels = source->file.channels();
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < wanted) {
    // Stops early at the file's end or on a read failure, keeping what was already copied.
    if (!source->Fill(frame)) break;
    const uint64_t inWindow = source->windowStart + source->windowFrames - frame;
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(inWindow, wanted - done));
    // Points at the requested channel of the first frame still to copy; stepping by the channel
    // count walks that channel through the interleaved window.
    const int32_t* in = source->window.data() + static_cast<size_t>(frame - source->windowStart) * channels + channel;
    for (uint32_t i = 0; i < n; ++i, in += channels) {
      // Host byte order is this machine's; the plug-in stores it as the media needs.
      if (width == 3) {
        const int32_t v = Narrow(*in, 8);
        const uint8_t bytes[3] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)};
        if constexpr (std::endian::native == std::endian::big) {
          out[0] = bytes[2], out[1] = bytes[1], out[2] = bytes[0];
        } else {
          out[0] = bytes[0], out[1] = bytes[1], out[2] = bytes[2];
        }
      } else {
        const int16_t v = static_cast<int16_t>(Narrow(*in, 16));
        std::memcpy(out, &v, 2);
      }
      out += width;
    }
    done += n;
    frame += n;
  }
  *status = done > 0 || wanted == 0 ? kReadOk : kReadFailed;
  // A short read that copied something has status ok; only copying nothing when something was
  // wanted counts as failed.
  return done;
}

}  // namespace tovak::host

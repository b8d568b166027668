#include "host/host_audio_server.h"

#include <sndfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "adl/adl_reader.h"
#include "model/project.h"
#include "model/source_list.h"
#include "platform/scripted_user_interface.h"

namespace tovak::host {

namespace {

// Answers of the read function.
constexpr uint32_t kReadOk = 0;
constexpr uint32_t kReadNoSource = 2;
constexpr uint32_t kReadFailed = 3;

// Frames decoded at a time per Source.
constexpr sf_count_t kWindowFrames = 65536;

HostAudioServer* current = nullptr;

// libsndfile delivers every format as 32-bit full scale; a narrower width
// keeps the top bits rounded to the nearest value (halves up), clipped
// where rounding would pass the largest one.
int32_t Narrow(int32_t sample, int shift) {
  const int64_t rounded = (int64_t{sample} + (int64_t{1} << (shift - 1))) >> shift;
  const int64_t top = (int64_t{1} << (31 - shift)) - 1;
  return static_cast<int32_t>(std::min(rounded, top));
}

uint32_t BitsOf(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return 8;
    case SF_FORMAT_PCM_16: return 16;
    case SF_FORMAT_PCM_24: return 24;
    default: return 32;  // 32-bit integer and float
  }
}

}  // namespace

struct HostAudioServer::Source {
  uint32_t number = 0;
  std::string path;
  SNDFILE* file = nullptr;
  SF_INFO info{};
  bool opened = false;  // tried to open
  std::vector<int32_t> window;
  std::vector<double> floats;  // float files are decoded here first
  bool floating = false;
  sf_count_t windowStart = 0;
  sf_count_t windowFrames = 0;
  sf_count_t cursor = -1;  // the frame the file reads next; -1 when unknown
  uint32_t rawWidth = 0;   // bytes a sample is stored in when they are the host's own

  // A mono file whose samples are stored as the plug-in wants them (a
  // little-endian WAVE on a little-endian machine) is handed over as its
  // bytes, without decoding.
  bool RawFor(uint32_t width) const { return rawWidth == width && info.channels == 1; }
  bool ReadRaw(sf_count_t frame, uint8_t* out, uint32_t frames, uint32_t* done) {
    if (frame < 0 || frame >= info.frames) return false;
    if (cursor != frame && sf_seek(file, frame, SEEK_SET) != frame) return false;
    const sf_count_t n = std::min<sf_count_t>(frames, info.frames - frame);
    const sf_count_t bytes = sf_read_raw(file, out, n * rawWidth);
    *done = static_cast<uint32_t>(bytes / rawWidth);
    cursor = frame + *done;
    return *done > 0;
  }

  ~Source() {
    if (file) sf_close(file);
  }

  bool Open() {
    if (!opened) {
      opened = true;
      std::memset(&info, 0, sizeof info);
      file = sf_open(path.c_str(), SFM_READ, &info);
      const int kind = info.format & SF_FORMAT_SUBMASK;
      floating = kind == SF_FORMAT_FLOAT || kind == SF_FORMAT_DOUBLE;
      const int type = info.format & SF_FORMAT_TYPEMASK;
      const int sub = info.format & SF_FORMAT_SUBMASK;
      const int order = info.format & SF_FORMAT_ENDMASK;
      if (file && std::endian::native == std::endian::little && (type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX) &&
          (order == SF_ENDIAN_FILE || order == SF_ENDIAN_LITTLE))
        rawWidth = sub == SF_FORMAT_PCM_16 ? 2 : sub == SF_FORMAT_PCM_24 ? 3 : 0;
    }
    return file != nullptr && info.channels > 0;
  }

  // Makes the window hold `frame`; false past the end or on a read failure.
  bool Fill(sf_count_t frame) {
    if (frame >= windowStart && frame < windowStart + windowFrames) return true;
    if (frame < 0 || frame >= info.frames) return false;
    if (cursor != frame && sf_seek(file, frame, SEEK_SET) != frame) return false;
    window.resize(static_cast<size_t>(kWindowFrames) * static_cast<size_t>(info.channels));
    windowStart = frame;
    if (floating) {
      // Float samples: full scale is 1.0; beyond it they are clipped.
      floats.resize(window.size());
      windowFrames = sf_readf_double(file, floats.data(), kWindowFrames);
      for (size_t i = 0; i < static_cast<size_t>(std::max<sf_count_t>(windowFrames, 0)) * info.channels; ++i)
        window[i] = static_cast<int32_t>(std::clamp(std::nearbyint(floats[i] * 2147483648.0), -2147483648.0,
                                                    2147483647.0));
    } else {
      windowFrames = sf_readf_int(file, window.data(), kWindowFrames);
    }
    cursor = windowFrames > 0 ? frame + windowFrames : -1;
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
  for (auto& source : sources_)
    if (source->number == number) {
      if (!source->Open()) return nullptr;
      last_ = source.get();
      return last_;
    }
  return nullptr;
}

int32_t HostAudioServer::CurrentSource() {
  if (!current) return -1;
  ++current->calls_;
  if (current->next_ >= current->sources_.size()) return -1;
  return static_cast<int32_t>(current->sources_[current->next_++]->number);
}

uint64_t HostAudioServer::SourceLength(uint32_t number) {
  if (!current) return 0;
  ++current->calls_;
  Source* source = current->Find(number);
  return source ? static_cast<uint64_t>(source->info.frames) : 0;
}

int32_t HostAudioServer::SourceFormat(uint32_t number, uint32_t* channels, uint32_t* bits, uint32_t, uint32_t) {
  if (!current) return 0;
  ++current->calls_;
  Source* source = current->Find(number);
  if (!source) return 0;
  if (channels) *channels = static_cast<uint32_t>(source->info.channels);
  if (bits) *bits = BitsOf(source->info.format);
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
  if (!source || channel >= static_cast<uint32_t>(source->info.channels)) {
    *status = kReadNoSource;
    return 0;
  }
  const uint32_t width = depthFlag ? 3 : 2;
  const uint32_t fits = bufferSize / width;
  const uint32_t wanted = std::min(frameCount, fits);
  sf_count_t frame = static_cast<sf_count_t>((uint64_t{positionHigh} << 32) | positionLow);
  const size_t channels = static_cast<size_t>(source->info.channels);
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  if (source->RawFor(width)) {
    source->ReadRaw(frame, out, wanted, &done);
    *status = done > 0 || wanted == 0 ? kReadOk : kReadFailed;
    return done;
  }
  while (done < wanted) {
    if (!source->Fill(frame)) break;
    const sf_count_t inWindow = source->windowStart + source->windowFrames - frame;
    const uint32_t n = static_cast<uint32_t>(std::min<sf_count_t>(inWindow, wanted - done));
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
  return done;
}

}  // namespace tovak::host

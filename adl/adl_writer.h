// Writes a Project and its SourceList as the AES31 ADL file the host opens
// after an import. The text is fixed: given the same project, sources, clock
// and GUID, the file is the same byte for byte.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "time/frame_rate.h"
#include "time/sample_rate.h"
#include "model/project.h"
#include "platform/guid.h"
#include "platform/utc_time.h"
#include "model/source_list.h"

namespace tovak {

// What a written file takes from outside the project. Empty members take
// the machine's clock, a fresh GUID and the library's version.
struct AdlWriterEnvironment {
  std::function<UtcTime()> currentTime;
  std::function<bool(Guid&)> newGuid;          // false: no GUID could be made
  std::function<std::string()> creatorVersion;  // "1.2.3.4", or "0.0" when unknown
};

class AdlWriter {
 public:
  AdlWriter(const Project& project, const SourceList& sources, const AdlWriterEnvironment& environment);
  ~AdlWriter();
  AdlWriter(const AdlWriter&) = delete;
  AdlWriter& operator=(const AdlWriter&) = delete;

  // Opens a temporary file beside `path`; the target itself is touched only
  // by a Close that succeeds.
  bool Create(const std::string& path);
  // Writes every block; the first nonzero code stops the writing.
  int32_t WriteBlocks();
  // Closes the file and moves it over the target; a nonzero answer is the
  // system's error number of a write that did not reach the disk (the target
  // is then left as it was).
  int32_t Close();
  // Closes and removes the temporary file: the target is left as it was.
  void Abandon();

  // "\n  (KEYWORD)<padded to 20> value".
  void KeywordLine(const char* keyword, std::string_view value);
  // A signed position as timecode followed by a blank, folded into one day.
  void TimecodeField(int64_t position);

  int32_t WriteEvent(const Event& event);

 private:
  void Text(std::string_view text);
  void Printf(const char* format, ...);
  void OpenTag(const char* name);
  void CloseTag(const char* name);
  void Flush();

  void WriteVersion();
  void WriteProject();
  void WriteSequence();
  void WriteTrackList();
  void WriteSourceIndex();
  int32_t WriteEventList();
  void WriteFaderList();

  const Project& project_;
  const SourceList& sources_;
  const AdlWriterEnvironment& environment_;
  FrameRateCode frameRate_;
  SampleRateCode sampleRate_;
  uint64_t dayLength_;
  uint32_t entryCount_ = 0;
  bool first_ = true;
  std::FILE* file_ = nullptr;
  std::string target_;
  std::string temporary_;
  std::string pending_;  // text not yet handed to the file
  int writeError_ = 0;
};

// 0 on success; -1 when the file cannot be created; otherwise the code that
// stopped the writing (2: an Event whose source index has no Source), after
// telling the user.
int32_t WriteAdl(const std::string& path, const Project& project, const SourceList& sources,
                 const AdlWriterEnvironment& environment = {});

}  // namespace tovak

/*
 * Writes a Project and its SourceList as AES31 ADL text. WriteBlocks emits the ADL block with
 * VERSION, PROJECT, SEQUENCE, TRACKLIST, SOURCE_INDEX, EVENT_LIST and FADER_LIST in that order;
 * all text gathers in pending_, goes to a temporary file beside the target in 64 KiB pieces, and
 * replaces the target only when Close finds no error. writeError_ keeps the first error number and
 * every later step keeps it. The environment's hooks, where set, supply the GUID, creator version
 * and current time.
 */
#include "adl/adl_writer.h"

#include <cerrno>
#include <cstdarg>
#include <system_error>

#include "time/timecode.h"
#include "audio/audio_file_reader.h"
#include "platform/module_version.h"
#include "platform/open_file.h"
#include "platform/regular_file.h"
#include "platform/urls.h"
#include "platform/replace_file.h"
#include "platform/report_message.h"

namespace tovak {

namespace {

// Text flushes pending_ to the file once it holds this many bytes.
constexpr size_t kFlushSize = 64 * 1024;
// Given by WriteEvent for an Event whose source is not in the list.
constexpr int32_t kStatusNoSource = 2;
// Written as ADL_UID when no GUID could be made.
constexpr const char* kFallbackGuid = "7c0941d5-65bb-45a6-a93c-9d0793a2241d";
// Starts a new line indented under the entry for its fade, gain and remark lines.
constexpr const char* kEntryIndent = "\n               ";

// Levels are written as single-precision decibels, as files written before
// always were.
float DecibelsOf(int16_t hundredths) { return static_cast<float>(hundredths) * 0.01f; }

// Codes 1 and 2 are curves and any other code a straight fade; FadeOutShapeText gives the same
// curves with their points reversed.
const char* FadeInShapeText(uint8_t shape) {
  switch (shape) {
    case 1:
      return "CURVE -60.0 -40.0 -20.0";
    case 2:
      return "CURVE -8.3 -3.0 -0.7";
    default:
      return "LIN _ _ _";
  }
}

const char* FadeOutShapeText(uint8_t shape) {
  switch (shape) {
    case 1:
      return "CURVE -20.0 -40.0 -60.0";
    case 2:
      return "CURVE -0.7 -3.0 -8.3";
    default:
      return "LIN _ _ _";
  }
}

// Version of the loaded library module, or "0.0" when it is not found or its version cannot be
// read.
std::string LibraryCreatorVersion() {
  ModuleVersion version;
  const std::string module = FindLoadedModule(kLibraryFileName);
  if (!module.empty() && LoadModuleVersion(module, version)) return FormatVersion(version);
  return "0.0";
}

// vsnprintf consumes a va_list, so the first pass uses a copy and the original is kept for the
// second. Example: 450 characters exceed the 300-byte buffer, are written into 451 bytes, and the
// string is cut back to 450 to drop the terminator.
std::string Formatted(const char* format, va_list arguments) {
  char small[300];
  va_list copy;
  va_copy(copy, arguments);
  const int length = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (length < 0) return {};
  if (static_cast<size_t>(length) < sizeof small) return std::string(small, static_cast<size_t>(length));
  // Longer than the usual piece: written whole rather than cut.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, arguments);
  text.resize(static_cast<size_t>(length));
  return text;
}

std::string Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = Formatted(format, arguments);
  va_end(arguments);
  return text;
}

int32_t WriteEventThunk(Event& event, void* writer) { return static_cast<AdlWriter*>(writer)->WriteEvent(event); }

}  // namespace

// dayLength_ is fixed from the project's rates here and used by TimecodeField to fold positions
// into one day.
AdlWriter::AdlWriter(const Project& project, const SourceList& sources, const AdlWriterEnvironment& environment)
    : project_(project),
      sources_(sources),
      environment_(environment),
      frameRate_(GetFrameRateCode(project)),
      sampleRate_(static_cast<SampleRateCode>(GetSampleRateCode(project))),
      dayLength_(SamplesPerTimecodeDay(frameRate_, sampleRate_)) {}

// A writer destroyed before Close leaves the target untouched.
AdlWriter::~AdlWriter() { Abandon(); }

// Output goes to the temporary file, and the target stays untouched until Close. Fails on an empty
// path, a path that is neither a regular file nor absent, no temporary name, or a file that cannot
// be opened.
bool AdlWriter::Create(const std::string& path) {
  Abandon();
  // Only a regular file, or nothing, is replaced: never a folder or a device.
  if (path.empty() || KindOfPath(path) == PathKind::Other) return false;
  target_ = path;
  temporary_ = TemporaryPathBeside(path);
  if (temporary_.empty()) return false;
  file_ = OpenFile(temporary_, "wb");
  return file_ != nullptr;
}

// Gives 0 or the first error number. A failed flush, close or replacement removes the temporary
// file; with no file open it gives the stored error.
int32_t AdlWriter::Close() {
  if (!file_) return writeError_;
  Flush();
  // errno may be 0 after a failure; io_error then stands in so the failure never reads as 0.
  if (std::fclose(file_) != 0 && writeError_ == 0) writeError_ = errno != 0 ? errno : static_cast<int>(std::errc::io_error);
  file_ = nullptr;
  std::string reason;
  if (writeError_ == 0 && !ReplaceWithFile(temporary_, target_, &reason))
    writeError_ = errno != 0 ? errno : static_cast<int>(std::errc::io_error);
  if (writeError_ != 0) RemoveTemporaryFile(temporary_);
  temporary_.clear();
  return writeError_;
}

// Does nothing with no file open, as after Close.
void AdlWriter::Abandon() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  RemoveTemporaryFile(temporary_);
  temporary_.clear();
}

// A short write records the error, yet the buffer is still cleared, so writing goes on but Close
// will not replace the target.
void AdlWriter::Flush() {
  if (!file_ || pending_.empty()) return;
  if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size() && writeError_ == 0)
    writeError_ = errno != 0 ? errno : static_cast<int>(std::errc::io_error);
  pending_.clear();
}

void AdlWriter::Text(std::string_view text) {
  // Lines end in CR LF, as a text stream on the host's system writes them.
  for (char c : text) {
    if (c == '\n') pending_ += '\r';
    pending_ += c;
  }
  first_ = false;
  if (pending_.size() >= kFlushSize) Flush();
}

void AdlWriter::Printf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string text = Formatted(format, arguments);
  va_end(arguments);
  Text(text);
}

// The first text of the file has no leading line break, so it begins "<ADL>".
void AdlWriter::OpenTag(const char* name) { Printf(first_ ? "<%s>" : "\n<%s>", name); }

void AdlWriter::CloseTag(const char* name) { Printf("\n</%s>", name); }

// The keyword in parentheses is padded to 20 columns so values line up: "(Track)" is followed by
// 13 spaces and one more.
void AdlWriter::KeywordLine(const char* keyword, std::string_view value) {
  Printf("\n  %-20s ", Format("(%s)", keyword).c_str());
  Text(value);
}

// Negative positions count back from the end of a day: -10 with a day of 1000 samples gives 990,
// and -2000 gives 0. Positions past a day wrap: 2500 gives 500, while exactly 1000 stays. The
// trailing space separates fields.
void AdlWriter::TimecodeField(int64_t position) {
  uint64_t samples = static_cast<uint64_t>(position);
  if (position < 0) {
    const uint64_t back = 0 - samples;
    samples = dayLength_ > back ? dayLength_ - back : 0;
  } else if (dayLength_ != 0 && samples > dayLength_) {
    // Without a known day length there is no day to fold into.
    samples %= dayLength_;
  }
  char text[kAdlTimecodeBufferSize];
  SamplesToAdlTimecode(samples, frameRate_, sampleRate_, text);
  Printf("%s ", text);
}

void AdlWriter::WriteVersion() {
  OpenTag("VERSION");
  KeywordLine("ADL_ID", "\"06,64,43,52,01,01,01,04,01,02,03,04,\"");
  Guid guid;
  const bool made = environment_.newGuid ? environment_.newGuid(guid) : NewGuid(guid);
  KeywordLine("ADL_UID", made ? FormatGuid(guid) : std::string(kFallbackGuid));
  KeywordLine("VER_ADL_VERSION", "01.00");
  KeywordLine("VER_CREATOR", "\"TOVAK OMF Interchange\"");
  KeywordLine("VER_CRTR", environment_.creatorVersion ? environment_.creatorVersion() : LibraryCreatorVersion());
  CloseTag("VERSION");
}

void AdlWriter::WriteProject() {
  OpenTag("PROJECT");
  // The title is written between quotes as it stands.
  KeywordLine("PROJ_TITLE", "\"" + GetTitle(project_) + "\"");
  KeywordLine("PROJ_ORIGINATOR", "\"Ferrowin Ltd\"");
  const UtcTime now = environment_.currentTime ? environment_.currentTime() : CurrentUtcTime();
  KeywordLine("PROJ_CREATE_DATE", Format("%04u-%02u-%02uT%02u:%02u:%02u", now.year, now.month, now.day, now.hour,
                                         now.minute, now.second));
  KeywordLine("PROJ_NOTES", "\"\"");
  KeywordLine("PROJ_CLIENT_DATA", "\"\" ");
  CloseTag("PROJECT");
}

void AdlWriter::WriteSequence() {
  OpenTag("SEQUENCE");
  KeywordLine("SEQ_SAMPLE_RATE", SampleRateToken(sampleRate_));
  KeywordLine("SEQ_FRAME_RATE", Format("%lu", static_cast<unsigned long>(NominalFramesPerSecond(frameRate_))));
  KeywordLine("SEQ_ADL_LEVEL", "1");
  KeywordLine("SEQ_CLEAN", "FALSE");
  KeywordLine("SEQ_SORT", "0");
  // The value comes from TimecodeField(0) below: the zero position as a timecode.
  KeywordLine("SEQ_DEST_START", "");
  TimecodeField(0);
  CloseTag("SEQUENCE");
}

void AdlWriter::WriteTrackList() {
  OpenTag("TRACKLIST");
  const uint32_t count = GetTrackCount(project_);
  for (uint32_t i = 0; i < count; ++i) {
    // A track whose index does not fit 16 bits, or that has no name, is written as "TRACK"; track
    // 0 named "Dialog" gives " 1     "Dialog"".
    const std::string* name = i <= UINT16_MAX ? GetTrackName(project_, static_cast<uint16_t>(i)) : nullptr;
    KeywordLine("Track", Format("%2u     \"%s\"", i + 1, name ? name->c_str() : "TRACK"));
  }
  CloseTag("TRACKLIST");
}

void AdlWriter::WriteSourceIndex() {
  OpenTag("SOURCE_INDEX");
  for (const auto& source : sources_.sources) {
    AudioFileInfo info;
    // An embedded Source's path is the OMF file, which may begin with the
    // header of whichever media was embedded first: it describes no Source.
    const bool known = !source->embedded && ReadAudioFileInfo(source->path.c_str(), info) == 0;
    // Embedded media have no file of their own; the host knows them by a
    // name made from their number.
    const std::string path = source->embedded ? Format("c:/TovakOMF/%04u.wav", source->index + 1) : source->path;
    // Sources are numbered index + 1 in four digits: index 2 gives 0003, and an embedded one gets
    // a path ending 0003.wav.
    Printf("\n  (Index)  %04u (F) ", source->index + 1);
    Printf("\"%s\" ", PathToAdlUrl(path).c_str());
    Text("_ ");
    // The time reference and length fields come from the file's header; when it cannot be read
    // they are written as "_ _".
    if (known) {
      TimecodeField(static_cast<int64_t>(info.timeReference));
      TimecodeField(static_cast<int64_t>(info.frameCount));
    } else {
      Text("_ _ ");
    }
    Text("_ N");
  }
  CloseTag("SOURCE_INDEX");
}

// entryCount_ is raised before each entry, so entries are numbered in the order VisitEvents hands
// them over. Source in is sourceOffset plus the file's time reference, and out is destination +
// length: destination 48000 with length 24000 gives 72000. Fade lines appear only for a nonzero
// length, the gain line only for a level other than 0 dB, and the remark always.
int32_t AdlWriter::WriteEvent(const Event& event) {
  const Source* source = FindSource(sources_, event.sourceIndex);
  if (!source) return kStatusNoSource;
  entryCount_ += 1;
  Printf("\n  (Entry) %04u ", entryCount_);
  Printf("(Cut) I %04u   ", source->index + 1);
  Printf("%-2u ", source->firstChannel + 1);
  Printf("   %-2u  ", event.track + 1u);
  TimecodeField(static_cast<int64_t>(event.sourceOffset + event.fileInfo.timeReference));
  TimecodeField(static_cast<int64_t>(event.destination));
  TimecodeField(static_cast<int64_t>(event.destination + event.length));
  Text(event.mFlag ? "M" : "_");
  if (event.fadeInLength != 0) {
    Text(kEntryIndent);
    Text("(Infade)  ");
    TimecodeField(static_cast<int64_t>(event.fadeInLength));
    Text(FadeInShapeText(event.fadeInShape));
  }
  if (event.fadeOutLength != 0) {
    Text(kEntryIndent);
    Text("(Outfade)  ");
    TimecodeField(static_cast<int64_t>(event.fadeOutLength));
    Text(FadeOutShapeText(event.fadeOutShape));
  }
  const float gain = DecibelsOf(event.gain);
  if (gain != 0.0f) Printf("%s(Gain) _ %4.1f", kEntryIndent, static_cast<double>(gain));
  Printf("%s(Rem) NAME \"%s\"", kEntryIndent, event.name.c_str());
  return 0;
}

int32_t AdlWriter::WriteEventList() {
  OpenTag("EVENT_LIST");
  // On a nonzero result the block is left open and WriteBlocks returns it, so WriteAdl abandons
  // the file.
  const int32_t result = VisitEvents(project_, kEventClip, WriteEventThunk, this);
  if (result != 0) return result;
  CloseTag("EVENT_LIST");
  return 0;
}

// Points are counted first so the block is left out whole when no track has any. These positions
// skip TimecodeField's day folding, and levels get two decimals: -600 hundredths gives -6.00.
void AdlWriter::WriteFaderList() {
  const uint32_t count = GetTrackCount(project_);
  uint32_t points = 0;
  for (uint32_t i = 0; i < count && i <= UINT16_MAX; ++i) points += GetGainPointCount(project_, static_cast<uint16_t>(i));
  if (count == 0 || points == 0) return;
  OpenTag("FADER_LIST");
  for (uint32_t i = 0; i < count && i <= UINT16_MAX; ++i) {
    const auto track = static_cast<uint16_t>(i);
    const uint16_t pointCount = GetGainPointCount(project_, track);
    const GainPoint* point = GetGainPoints(project_, track);
    for (uint16_t k = 0; point && k < pointCount; ++k) {
      char text[kAdlTimecodeBufferSize];
      SamplesToAdlTimecode(point[k].position, frameRate_, sampleRate_, text);
      KeywordLine("FP", Format("%u %s %.02f", i + 1, text, static_cast<double>(DecibelsOf(point[k].level))));
    }
  }
  CloseTag("FADER_LIST");
}

int32_t AdlWriter::WriteBlocks() {
  OpenTag("ADL");
  WriteVersion();
  WriteProject();
  WriteSequence();
  WriteTrackList();
  WriteSourceIndex();
  if (const int32_t result = WriteEventList(); result != 0) return result;
  WriteFaderList();
  CloseTag("ADL");
  return 0;
}

// Gives -1 when the file cannot be created, otherwise the event-list status or Close's error
// number, with the user told of any nonzero result.
int32_t WriteAdl(const std::string& path, const Project& project, const SourceList& sources,
                 const AdlWriterEnvironment& environment) {
  AdlWriter writer(project, sources, environment);
  if (!writer.Create(path)) {
    ReportMessage(nullptr, "Can't create file: " + path, "Export AES31 ADL", MessageIcon::Error);
    return -1;
  }
  int32_t result = writer.WriteBlocks();
  // A file that did not reach the disk whole must not pass for written, and
  // one that stopped part way must not replace what the user had.
  if (result == 0) {
    result = writer.Close();
  } else {
    writer.Abandon();
  }
  if (result != 0)
    ReportMessage(nullptr, "Error writing AES31 ADL\n(Error number " + std::to_string(result) + ")", "AES31 Export",
                  MessageIcon::Warning);
  return result;
}

}  // namespace tovak

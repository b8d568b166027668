#include "adl/adl_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "time/frame_rate.h"
#include "time/timecode.h"
#include "platform/paths.h"
#include "platform/urls.h"
#include "platform/report_message.h"

namespace tovak {

namespace {

constexpr const char* kCaption = "AES31 Import";

// The model numbers tracks with 16 bits; a higher track number in a file
// cannot be stored and must not wrap onto another track.
constexpr uint32_t kTrackNumbersStored = 65536;

// One entry places a clip on each track of its destination range. The widest
// files in use (immersive masters) carry 128 channels; without a bound a
// line of 40 bytes could place 65536 clips, and a file of a few kilobytes
// ask for gigabytes.
constexpr uint32_t kTracksOfOneEntry = 256;

// Track index of a 1-based track number (0 for 0 and 1); none when the model
// cannot hold it.
std::optional<uint16_t> TrackIndexOf(uint32_t number) {
  const uint32_t index = number < 2 ? 0 : number - 1;
  if (index >= kTrackNumbersStored) return std::nullopt;
  return static_cast<uint16_t>(index);
}

// Frame rate of a SEQ_FRAME_RATE value ("25", "29.97"); none for a value
// this reader does not know.
std::optional<FrameRateCode> SequenceFrameRate(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double fps = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  struct Known {
    double fps;
    FrameRateCode code;
  };
  static constexpr Known kKnown[] = {{23.976, kFrameRate23976}, {24.0, kFrameRate24}, {25.0, kFrameRate25},
                                     {29.97, kFrameRate2997},   {30.0, kFrameRate30}};
  for (const Known& known : kKnown)
    if (fps > known.fps - 0.005 && fps < known.fps + 0.005) return known.code;
  return std::nullopt;
}

const char* FpsText(FrameRateCode code) {
  static constexpr const char* kTexts[] = {"24 fps", "25 fps", "29.97 fps", "29.97 fps drop-frame", "30 fps",
                                           "30 fps drop-frame", "24 fps", "23.976 fps", "25 fps"};
  return code < 9 ? kTexts[code] : kTexts[kFrameRate25];
}

// Base rate of a sample-rate code, its pull-up or pull-down left aside.
unsigned BaseRate(SampleRateCode code) { return code & 0x0F; }

bool HasDigit(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

#define KEYWORD(name, id) {kTokenKeyword, name, id, nullptr}
#define BLOCK(name, table) {kTokenOpenTag, name, 0, table}
#define TABLE_END {kTokenEndOfFile, nullptr, 0, nullptr}

const ParseEntry kProjectTable[] = {KEYWORD("PROJ_TITLE", kAdlProjTitle), TABLE_END};
const ParseEntry kSystemTable[] = {KEYWORD("SYS_SRC_OFFSET", kAdlSysSrcOffset),
                                   KEYWORD("SYS_AUD_CODEC", kAdlSysAudCodec), KEYWORD("SYS_GAIN", kAdlSysGain),
                                   TABLE_END};
const ParseEntry kSequenceTable[] = {KEYWORD("SEQ_SAMPLE_RATE", kAdlSeqSampleRate),
                                     KEYWORD("SEQ_FRAME_RATE", kAdlSeqFrameRate),
                                     KEYWORD("SEQ_DEST_START", kAdlSeqDestStart), TABLE_END};
const ParseEntry kTrackListTable[] = {KEYWORD("Track", kAdlTrack), TABLE_END};
const ParseEntry kSourceIndexTable[] = {KEYWORD("Index", kAdlIndex), KEYWORD("F", kAdlSourceFile),
                                        KEYWORD("E", kAdlSourceFile), TABLE_END};
const ParseEntry kEventListTable[] = {KEYWORD("Entry", kAdlEntry),     KEYWORD("Cut", kAdlCut),
                                      KEYWORD("Infade", kAdlInfade),   KEYWORD("Outfade", kAdlOutfade),
                                      KEYWORD("Gain", kAdlGain),       KEYWORD("Rem", kAdlRem),
                                      TABLE_END};
const ParseEntry kFaderListTable[] = {KEYWORD("FP", kAdlFaderPoint), TABLE_END};
const ParseEntry kPanListTable[] = {KEYWORD("PP", kAdlPanPoint), TABLE_END};
const ParseEntry kMuteListTable[] = {KEYWORD("MP", kAdlMutePoint), TABLE_END};
const ParseEntry kAdlTable[] = {BLOCK("SYSTEM", kSystemTable),
                                BLOCK("PROJECT", kProjectTable),
                                BLOCK("SEQUENCE", kSequenceTable),
                                BLOCK("TRACKLIST", kTrackListTable),
                                BLOCK("SOURCE_INDEX", kSourceIndexTable),
                                BLOCK("EVENT_LIST", kEventListTable),
                                BLOCK("FADER_LIST", kFaderListTable),
                                BLOCK("PAN_LIST", kPanListTable),
                                BLOCK("MUTE_LIST", kMuteListTable),
                                TABLE_END};
const ParseEntry kTopTable[] = {BLOCK("ADL", kAdlTable), TABLE_END};

#undef KEYWORD
#undef BLOCK
#undef TABLE_END

// The scanner of ReadAdl: tells the reader of each block it skips.
class BlockNotingScanner : public AdlScanner {
 public:
  void SetReader(AdlReader* reader) { reader_ = reader; }
  int32_t SkipBlock() override {
    // The open tag ends at its '>', so the line feeds counted lie before it.
    if (reader_) reader_->BlockSkipped(Token(), LineNumber() + 1);
    return AdlScanner::SkipBlock();
  }

 private:
  AdlReader* reader_ = nullptr;
};

}  // namespace

const ParseEntry* const AdlParseTables = kTopTable;

AdlReader::AdlReader(Project& project, SourceList& sources, AdlScanner& scanner)
    : project_(project), sources_(sources), scanner_(scanner) {}

int32_t AdlReader::Callback(void* reader, uint16_t id) { return static_cast<AdlReader*>(reader)->Handle(id); }

int32_t AdlReader::Handle(uint16_t id) {
  // The keyword ends at its ')' and the line feeds before it are counted.
  keywordLine_ = scanner_.LineNumber() + 1;
  switch (id) {
    case kAdlProjTitle:
      return ReadTitle();
    case kAdlSysAudCodec:
      // The codec has no use here: its value is passed over, whatever its
      // length, so that a long name does not end the reading.
      return scanner_.ReadWord(nullptr, 0);
    case kAdlSeqSampleRate:
      return ReadSampleRate();
    case kAdlSeqFrameRate:
      return ReadFrameRate();
    case kAdlTrack:
      return ReadTrack();
    case kAdlIndex:
      return ReadIndex();
    case kAdlSourceFile:
      return ReadSourceLine();
    case kAdlEntry:
      return ReadEntry();
    case kAdlCut:
      return ReadCut();
    case kAdlInfade:
      return ReadFade(pending_.fadeInLength, pending_.fadeInShape, false);
    case kAdlOutfade:
      return ReadFade(pending_.fadeOutLength, pending_.fadeOutShape, true);
    case kAdlGain:
      return ReadGain();
    case kAdlRem:
      return ReadRemark();
    case kAdlFaderPoint:
      return ReadFaderPoint();
    case kAdlPanPoint:
      warnings_.Note(AdlWarning::UnusedAutomation, keywordLine_, "(PP)");
      return 0;
    case kAdlMutePoint:
      warnings_.Note(AdlWarning::UnusedAutomation, keywordLine_, "(MP)");
      return 0;
    default:
      // Block rows and keywords whose values pass as ignored words.
      return 0;
  }
}

int32_t AdlReader::ReadTitle() {
  std::string title;
  scanner_.ReadWholeName(title, kPathMax);
  SetTitle(project_, title.c_str(), title.size());
  return scanner_.Status();
}

int32_t AdlReader::ReadSampleRate() {
  std::string word;
  if (scanner_.ReadWord(&word, 20) == 0) {
    sampleRate_ = SampleRateCodeFromToken(word);
    SetSampleRateCode(project_, sampleRate_);
    if (SampleRateToken(sampleRate_) == word) {
      sequenceSampleRate_ = sampleRate_;
    } else {
      sequenceSampleRate_.reset();
      warnings_.Note(AdlWarning::UnknownSampleRate, keywordLine_, word);
    }
  }
  return scanner_.Status();
}

int32_t AdlReader::ReadFrameRate() {
  // Only a value is taken; a keyword or tag in its place is left to the
  // parse, which passed this line's values by before the rate was used.
  const TokenType type = scanner_.NextToken();
  if (type != kTokenWord && type != kTokenString) {
    scanner_.PutBack();
    return 0;
  }
  sequenceFrameRate_ = SequenceFrameRate(scanner_.Token());
  // A file without entries keeps the rate it names; each entry's timecode
  // sets the project's rate again.
  if (sequenceFrameRate_) SetFrameRateCode(project_, *sequenceFrameRate_);
  return 0;
}

int32_t AdlReader::ReadTrack() {
  const uint32_t number = scanner_.ReadNumber();
  std::string name;
  scanner_.ReadWholeName(name, kPathMax);
  if (scanner_.Status() != 0) return scanner_.Status();
  if (name.empty()) return 0;
  const std::optional<uint16_t> index = TrackIndexOf(number);
  if (!index) return 0;
  return AddTrack(project_, *index, name);
}

int32_t AdlReader::ReadIndex() {
  const uint32_t number = scanner_.ReadNumber();
  if (scanner_.Status() == 0) currentSource_ = number;
  return scanner_.Status();
}

int32_t AdlReader::ReadSourceLine() {
  std::string url;
  std::string name;
  std::string start;
  scanner_.ReadWholeString(&url, kPathMax);
  scanner_.ReadWholeName(name, kPathMax);
  scanner_.ReadWord(&start, 200);
  if (scanner_.Status() != 0) return scanner_.Status();
  std::optional<uint64_t> timeReference;
  if (!start.empty() && start[0] != '_') timeReference = PositionOf(start);
  // A missing or unreadable file still gets its Source; the export reports
  // it when it needs the audio.
  AddSourceFile(sources_, UrlToPath(sources_, url), currentSource_, timeReference);
  return 0;
}

int32_t AdlReader::ReadEntry() {
  CommitEntry();
  entryOpen_ = true;
  entryLine_ = keywordLine_;
  scanner_.ReadNumber();
  return scanner_.Status();
}

int32_t AdlReader::ReadCut() {
  entryOpen_ = true;
  entryLine_ = keywordLine_;
  entryProblem_.clear();
  valid_ = false;
  pending_.sourceKind = scanner_.ReadChar();
  if (scanner_.Status() != 0) return scanner_.Status();
  if (pending_.sourceKind == 'F') {
    scanner_.ReadWholeString(&pending_.sourceFile, kPathMax);
  } else if (pending_.sourceKind == 'I') {
    pending_.sourceNumber = scanner_.ReadNumber();
    if (scanner_.Status() == 0 && !HasDigit(scanner_.Token()))
      EntryProblem("source field \"" + scanner_.Token() + "\" is not a source number");
  } else {
    EntryProblem("source kind \"" + scanner_.Token() + "\" is neither I nor F");
    return 0;
  }
  pending_.sourceChannelFirst = scanner_.ReadRange(pending_.sourceChannelLast);
  pending_.destinationTrackFirst = scanner_.ReadRange(pending_.destinationTrackLast);
  // A timecode without its eight digits reads as 0 and would place the clip
  // at zero or through midnight; such an entry is not used.
  auto position = [this](FrameRateCode* frameRate) {
    FrameRateCode frame = kFrameRate2997;
    SampleRateCode sample = kSampleRate48000;
    const uint64_t samples = ReadPosition(&frame, &sample);
    if (frameRate) *frameRate = frame;
    if (scanner_.Status() != 0) return samples;
    if (!IsReadableAdlTimecode(scanner_.Token()))
      EntryProblem("timecode \"" + scanner_.Token() + "\" cannot be read");
    // Hours past 23, frames past the rate or samples that run past the day
    // would make a clip longer than the day the writer folds positions
    // into; such an entry is not used either.
    else if (!IsAdlTimecodeInDay(scanner_.Token()) ||
             samples >= SamplesPerTimecodeDay(frame, static_cast<SampleRateCode>(GetSampleRateCode(project_))))
      EntryProblem("timecode \"" + scanner_.Token() + "\" is not a time of day");
    return samples;
  };
  pending_.sourceIn = position(nullptr);
  pending_.destinationIn = position(&frameRate_);
  pending_.destinationOut = position(nullptr);
  pending_.flag = scanner_.ReadChar();
  if (scanner_.Status() == 0 && entryProblem_.empty()) valid_ = true;
  return scanner_.Status();
}

void AdlReader::EntryProblem(const std::string& reason) {
  if (entryProblem_.empty()) entryProblem_ = reason;
}

uint64_t AdlReader::ReadPosition(FrameRateCode* frameRate, SampleRateCode* sampleRate) {
  if (scanner_.Expect(kTokenWord) != 0) return 0;
  return PositionOf(scanner_.Token(), frameRate, sampleRate);
}

uint64_t AdlReader::PositionOf(const std::string& text, FrameRateCode* frameRate, SampleRateCode* sampleRate) {
  const FrameRateCode textFrame = AdlTimecodeFrameRate(text);
  const SampleRateCode textSample = AdlTimecodeSampleRate(text);
  FrameRateCode frame = textFrame;
  SampleRateCode sample = textSample;
  // Some writers always use the default characters (29.97 fps, 48 kHz),
  // whatever their SEQUENCE block says. Only a rate that differs in its
  // nominal value counts: a 29.97 timecode in a 30 fps sequence, or a
  // pulled-down 48 kHz in an S48000 one, is what the file means.
  if (sequenceFrameRate_ && sequenceSampleRate_) {
    if (textFrame == kFrameRate2997 && NominalFramesPerSecond(*sequenceFrameRate_) != 30)
      frame = *sequenceFrameRate_;
    if (textSample == kSampleRate48000 && BaseRate(*sequenceSampleRate_) != BaseRate(kSampleRate48000))
      sample = *sequenceSampleRate_;
    if (frame != textFrame || sample != textSample)
      warnings_.Note(AdlWarning::RatesOverruled, keywordLine_,
                     "\"" + text + "\" names " + FpsText(textFrame) + " and " +
                         std::string(SampleRateToken(textSample)) + ", the SEQUENCE block " +
                         FpsText(*sequenceFrameRate_) + " and " +
                         std::string(SampleRateToken(*sequenceSampleRate_)));
  }
  if (frameRate) *frameRate = frame;
  if (sampleRate) *sampleRate = sample;
  const uint64_t samples = frame == textFrame && sample == textSample ? AdlTimecodeToSamples(text)
                                                                       : AdlTimecodeToSamplesAt(text, frame, sample);
  // Every position of the project counts samples at the project's rate: a
  // timecode at another base rate names the same time in other samples. A
  // pulled-up or pulled-down rate counts the same samples as its base.
  const SampleRateCode projectRate = static_cast<SampleRateCode>(GetSampleRateCode(project_));
  const double from = SampleRateHz(static_cast<SampleRateCode>(BaseRate(sample)));
  const double to = SampleRateHz(static_cast<SampleRateCode>(BaseRate(projectRate)));
  if (from == to || from <= 0.0 || to <= 0.0 || samples == UINT64_MAX) return samples;
  const long double scaled = static_cast<long double>(samples) * to / from + 0.5L;
  return scaled >= 18446744073709551615.0L ? UINT64_MAX : static_cast<uint64_t>(scaled);
}

int32_t AdlReader::ReadFade(uint64_t& length, uint8_t& shape, bool out) {
  length = ReadPosition();
  shape = 0;
  if (scanner_.ReadChar() != 'C') return scanner_.Status();
  // The levels, in hundredths of a dB, at a quarter, half and three quarters
  // of the fade. The two curves the writer writes come back as their shapes;
  // any other curve is read as a straight fade, and the user is told so.
  std::array<int32_t, 3> levels{};
  for (int32_t& level : levels) level = scanner_.ReadHundredths();
  if (scanner_.Status() != 0) return scanner_.Status();
  using Levels = std::array<int32_t, 3>;
  const Levels steep = out ? Levels{-2000, -4000, -6000} : Levels{-6000, -4000, -2000};
  const Levels gentle = out ? Levels{-70, -300, -830} : Levels{-830, -300, -70};
  if (levels == steep) {
    shape = 1;
  } else if (levels == gentle) {
    shape = 2;
  } else {
    std::string curve = out ? "(Outfade) CURVE" : "(Infade) CURVE";
    for (int32_t level : levels) {
      char text[24];
      const int whole = std::abs(level / 100), hundredths = std::abs(level % 100);
      if (hundredths % 10 == 0)
        std::snprintf(text, sizeof text, " %s%d.%d", level < 0 ? "-" : "", whole, hundredths / 10);
      else
        std::snprintf(text, sizeof text, " %s%d.%02d", level < 0 ? "-" : "", whole, hundredths);
      curve += text;
    }
    warnings_.Note(AdlWarning::StraightenedFade, keywordLine_, curve);
  }
  return 0;
}

int32_t AdlReader::ReadGain() {
  scanner_.ReadWord(nullptr, 0);  // the placeholder before the level
  pending_.gain = scanner_.ReadHundredths();
  return scanner_.Status();
}

int32_t AdlReader::ReadRemark() {
  std::string word;
  if (scanner_.ReadWord(&word, 10) != 0) {
    // A remark is free text: one that is not "NAME" (a longer word, or no
    // word at all) has no meaning for us, and must not end the reading of
    // everything after it.
    scanner_.ClearStatus();
    return 0;
  }
  if (word == "NAME") scanner_.ReadWholeName(pending_.name, kPathMax);
  return scanner_.Status();
}

int32_t AdlReader::ReadFaderPoint() {
  // The last entry of the EVENT_LIST is still pending here; its tracks must
  // exist before their automation is stored.
  if (entryOpen_) CommitEntry();
  uint32_t number = 0;
  uint64_t position = 0;
  int32_t level = 0;
  if (scanner_.Status() == 0) number = scanner_.ReadNumber();
  if (scanner_.Status() == 0) position = ReadPosition();
  if (scanner_.Status() == 0) level = scanner_.ReadHundredths();
  if (scanner_.Status() != 0) return scanner_.Status();
  const std::optional<uint16_t> track = TrackIndexOf(number);
  if (!track || !FindTrack(project_, *track)) {
    warnings_.Note(AdlWarning::DroppedFaderPoint, keywordLine_, "track " + std::to_string(number));
    return 0;
  }
  return AddGainPoint(project_, *track, position, static_cast<int16_t>(level));
}

int32_t AdlReader::CommitEntry() {
  int32_t status = 0;
  size_t made = 0;
  std::string problem = entryProblem_;
  if (valid_) {
    const PendingEntry& entry = pending_;
    uint32_t track = entry.destinationTrackFirst < 2 ? 0 : entry.destinationTrackFirst - 1;
    uint32_t channel = entry.sourceChannelFirst;
    uint64_t length = entry.destinationOut - entry.destinationIn;
    uint64_t start = entry.destinationIn;
    const bool throughMidnight = entry.destinationOut < entry.destinationIn;
    if (throughMidnight) {
      // The entry starts before zero, by the rest of the day after its in.
      // This entry's day stands until the project's frame rate is known
      // (PlaceMidnightClips).
      const uint64_t day = SamplesPerTimecodeDay(frameRate_, static_cast<SampleRateCode>(GetSampleRateCode(project_)));
      const uint64_t back = day > entry.destinationIn ? day - entry.destinationIn : 0;
      length = back + entry.destinationOut;
      start = 0 - back;
    }
    const Source* source = FindSource(sources_, entry.sourceNumber);
    const uint32_t lastTrack = std::min(entry.destinationTrackLast, kTrackNumbersStored);
    const uint32_t span = lastTrack > track ? lastTrack - track : 0;  // of the tracks the model can hold
    while (span <= kTracksOfOneEntry && track < lastTrack && status == 0) {
      if (source) {
        Event templ;
        templ.kind = kEventClip;
        templ.destination = start;
        templ.track = static_cast<uint16_t>(track);
        templ.sourceIndex = entry.sourceNumber;
        templ.sourceChannel = channel < 2 ? 0 : channel - 1;
        templ.sourceOffset = entry.sourceIn > source->timeReference ? entry.sourceIn - source->timeReference : 0;
        templ.length = length;
        templ.fadeInLength = entry.fadeInLength;
        templ.fadeOutLength = entry.fadeOutLength;
        templ.fadeInShape = entry.fadeInShape;
        templ.fadeOutShape = entry.fadeOutShape;
        templ.gain = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(entry.gain)));
        templ.mFlag = entry.flag == 'M' ? 1 : 0;
        templ.name = entry.name.substr(0, kClipNameMax);
        if (Event* added = AddEvent(project_, templ, &status)) {
          ++made;
          if (throughMidnight) midnightClips_.push_back({added, entry.destinationIn, entry.destinationOut});
        }
      }
      ++track;
      ++channel;
    }
    SetFrameRateCode(project_, frameRate_);
    if (span > kTracksOfOneEntry)
      problem = "destination tracks " + std::to_string(entry.destinationTrackFirst) + "~" +
                std::to_string(entry.destinationTrackLast) + " are more than one entry may fill (" +
                std::to_string(kTracksOfOneEntry) + ")";
    else if (!source && entry.sourceKind == 'F')
      problem = "no source for file \"" + entry.sourceFile + "\"";
    else if (!source)
      problem = "unknown source " + std::to_string(entry.sourceNumber);
    else if (status != 0)
      problem = "its Event could not be stored";
    else
      problem = "no destination track";
  } else if (problem.empty()) {
    problem = "no (Cut) line";
  }
  if (entryOpen_) {
    warnings_.CountEntry();
    if (made == 0) warnings_.Note(AdlWarning::UnusableEntry, entryLine_, problem);
  }
  pending_ = PendingEntry{};
  valid_ = false;
  entryOpen_ = false;
  entryProblem_.clear();
  return status;
}

void AdlReader::BlockSkipped(const std::string& name, uint32_t line) {
  // VERSION only names the file's writer; there is nothing in it to keep.
  if (name != "VERSION") warnings_.Note(AdlWarning::SkippedBlock, line, "<" + name + ">");
}

void AdlReader::Finish(bool stopped) {
  if (stopped && !valid_) {
    // The stop is told on its own; the entry it cut short is not counted.
    entryOpen_ = false;
    entryProblem_.clear();
  }
  CommitEntry();
  PlaceMidnightClips();
}

void AdlReader::PlaceMidnightClips() {
  // Every entry sets the project's frame rate, so a file whose entries name
  // different rates ends with the last one's; the writer folds positions
  // before zero into that rate's day, and so must the clips here.
  const uint64_t day = SamplesPerTimecodeDay(static_cast<FrameRateCode>(GetFrameRateCode(project_)),
                                             static_cast<SampleRateCode>(GetSampleRateCode(project_)));
  for (const MidnightClip& clip : midnightClips_) {
    const uint64_t back = day > clip.in ? day - clip.in : 0;
    Event& event = *clip.event;
    event.destination = 0 - back;
    event.length = back + clip.out;
    event.fadeInLength = std::min(event.fadeInLength, event.length);
    event.fadeOutLength = std::min(event.fadeOutLength, event.length - event.fadeInLength);
  }
  midnightClips_.clear();
}

std::string UrlToPath(SourceList& sources, const std::string& url) {
  return AdlUrlToPath(url, [&sources](const std::string& label, std::string& root) {
    return FindVolumeDrive(sources, label, root);
  });
}

int32_t ReadAdl(const std::string& path, Project& project, SourceList& sources, std::vector<std::string>* messages) {
  auto tell = [messages](const std::string& text) {
    ReportMessage(nullptr, text, kCaption, MessageIcon::Warning);
    if (messages) messages->push_back(text);
  };
  BlockNotingScanner scanner;
  AdlReader reader(project, sources, scanner);
  scanner.SetReader(&reader);
  int32_t code = 0;
  try {
    if (!scanner.Open(path)) throw AdlScanError{kAdlCannotOpen};
    // A handler that stops the parse ends the reading early, keeping what
    // came before it; the last entry is still committed. The user is told,
    // so that a project cut short is never taken for the whole one.
    const int32_t stopped = scanner.Parse(AdlParseTables, &AdlReader::Callback, &reader);
    // The scanner counts the line feeds it has read; the stop lies on the
    // line after them.
    const uint32_t stopLine = scanner.LineNumber() + 1;
    scanner.Close();
    reader.Finish(stopped != 0);
    if (stopped == kStatusGainPointsFull)
      tell("AES31 ADL read only up to line " + std::to_string(stopLine) + ": the project holds no more than " +
           std::to_string(kGainPointCapacity) + " fader points. What came before it is kept; the rest is left out.");
    else if (stopped != 0)
      tell("AES31 ADL read only up to line " + std::to_string(stopLine) +
           ": a value there could not be read. What came before it is kept; the rest is left out.");
    for (const std::string& text : reader.Warnings().Texts()) tell(text);
    return 0;
  } catch (const AdlScanError& error) {
    code = error.code;
  }
  const uint32_t line = scanner.LineNumber();
  scanner.Close();
  if (code == kAdlCannotOpen) {
    tell("Failed to open AES31 ADL: " + path);
  } else if (code == kAdlMalformedBlock) {
    tell("Error reading AES31 ADL\n\nLine " + std::to_string(line));
  }
  return 1;
}

}  // namespace tovak

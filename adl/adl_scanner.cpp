/*
 * Splits ADL text into tokens and walks a tree of ParseEntry tables over them, handing each
 * matched keyword's id to a callback that then pulls its values through the typed reads. Bytes
 * come in 64 KiB blocks through Refill and GetChar, which fold CR LF into one line feed and count
 * lines; ScanToken builds one token in token_, and NextToken with PutBack lets a caller see a
 * token once more. status_ is sticky: after Expect meets a token of the wrong type, every typed
 * read gives 0 until ClearStatus. Broken block structure and read errors leave by throwing
 * AdlScanError.
 */
#include "adl/adl_scanner.h"

#include <algorithm>
#include <cstring>

#include "time/timecode.h"
#include "platform/open_file.h"
#include "platform/regular_file.h"

namespace tovak {

namespace {

constexpr size_t kReadBlockSize = 64 * 1024;

// Nesting of skipped blocks is bounded so that a file of nothing but open
// tags cannot make the scanner's memory grow with the file.
constexpr size_t kMaxSkipDepth = 1000;

// Each value equals the TokenType ScanToken returns when input or the length limit ends a token in
// that state: a cut word or string still comes back as kTokenWord or kTokenString, an unfinished
// comment as kTokenCutComment or kTokenOpenLineComment, and no token at all as kTokenEndOfFile.
enum ScanState : uint32_t {
  kBetweenTokens = 0,
  kInWord = 1,
  kInString = 3,
  kInBlockComment = 4,
  kInLineComment = 5,
};

// The blanks of the C library's isspace in the "C" locale.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Case-insensitive, so "true" and "True" match as well; ReadBool also takes "1".
bool EqualsTrue(const std::string& text) {
  if (text.size() != 4) return false;
  static constexpr char kTrue[] = "TRUE";
  for (size_t i = 0; i < 4; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kTrue[i]) return false;
  }
  return true;
}

// Optional sign and the magnitude of the digits after it, saturated at
// 2^32; `digits` is false when no digit follows.
struct ParsedNumber {
  bool negative = false;
  bool digits = false;
  uint64_t magnitude = 0;
  size_t end = 0;
};

// Example: "+12x" from 0 gives negative false, magnitude 12, end 3. A lone "-" leaves end at
// start, as strtoul reports no conversion.
ParsedNumber ParseLeadingNumber(const std::string& text, size_t start) {
  ParsedNumber number;
  size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number.negative = text[i] == '-';
    ++i;
  }
  constexpr uint64_t kCap = uint64_t{1} << 32;
  while (i < text.size() && IsDigit(text[i])) {
    number.digits = true;
    number.magnitude = number.magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
    if (number.magnitude > kCap) number.magnitude = kCap;
    ++i;
  }
  number.end = number.digits ? i : start;
  return number;
}

}  // namespace

// A negative value wraps as strtoul does, so "-1" gives 4294967295; a magnitude past UINT32_MAX,
// such as 5000000000, gives UINT32_MAX.
uint32_t LeadingUnsigned32(const std::string& text, size_t start, size_t* end) {
  const ParsedNumber number = ParseLeadingNumber(text, start);
  if (end) *end = number.end;
  if (!number.digits) return 0;
  if (number.magnitude > UINT32_MAX) return UINT32_MAX;
  const auto value = static_cast<uint32_t>(number.magnitude);
  return number.negative ? 0u - value : value;
}

// Clamped to the int32 range: "-2147483648" and below give INT32_MIN, "2147483648" and above give
// INT32_MAX.
int32_t LeadingSigned32(const std::string& text, size_t start, size_t* end) {
  const ParsedNumber number = ParseLeadingNumber(text, start);
  if (end) *end = number.end;
  if (!number.digits) return 0;
  if (number.negative) {
    if (number.magnitude >= uint64_t{1} << 31) return INT32_MIN;
    return -static_cast<int32_t>(number.magnitude);
  }
  if (number.magnitude > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(number.magnitude);
}

AdlScanner::AdlScanner() { token_.reserve(kAdlTokenMax + 1); }

AdlScanner::~AdlScanner() {
  if (file_) std::fclose(file_);
}

// Close first drops any earlier file and read state, so one scanner can be opened again.
bool AdlScanner::Open(const std::string& path) {
  Close();
  line_ = 0;
  // Only a regular file: a folder fails every read and a pipe would block;
  // either is reported as a file that cannot be opened.
  if (IsRegularFile(path)) file_ = OpenFile(path, "rb");
  open_ = file_ != nullptr;
  if (open_) {
    // Sized before SkipByteOrderMark, because Refill asks fread for buffer_.size() bytes and an
    // empty buffer would read nothing and mark the file ended.
    buffer_.resize(kReadBlockSize);
    SkipByteOrderMark();
  }
  return open_;
}

void AdlScanner::Close() {
  putBack_ = false;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  open_ = false;
  line_ = 0;
  bufferPos_ = bufferEnd_ = 0;
  endOfFile_ = false;
}

// Starts over from the first byte with a fresh token state; clearerr drops the stream's end and
// error marks so the next Refill reads again.
void AdlScanner::Rewind() {
  if (!open_) return;
  std::clearerr(file_);
  std::fseek(file_, 0, SEEK_SET);
  putBack_ = false;
  bufferPos_ = bufferEnd_ = 0;
  endOfFile_ = false;
  line_ = 0;
  SkipByteOrderMark();
}

void AdlScanner::SkipByteOrderMark() {
  // Editors on some systems start UTF-8 text with EF BB BF; read as text it
  // would glue itself to the first tag and hide the whole file.
  static constexpr char kMark[] = {'\xEF', '\xBB', '\xBF'};
  if (bufferPos_ >= bufferEnd_ && !Refill()) return;
  if (bufferEnd_ - bufferPos_ >= 3 && std::memcmp(buffer_.data() + bufferPos_, kMark, 3) == 0) bufferPos_ += 3;
}

// status_ is reset so a failed read of an earlier parse does not carry over; a scanner that is not
// open reads nothing and gives 0.
int32_t AdlScanner::Parse(const ParseEntry* table, ParseCallback callback, void* context) {
  status_ = 0;
  if (open_) status_ = ParseBlock(std::string(), table, callback, context);
  return status_;
}

// Reads until the close tag naming this block, the end of the file or a nonzero result. A row with
// a subTable is entered right after its callback: an open tag's row names the new level, while a
// keyword's row keeps the enclosing name, so that block's close tag still ends it. Any other open
// tag is skipped whole, and close tags of other names are passed over.
int32_t AdlScanner::ParseBlock(const std::string& blockName, const ParseEntry* table, ParseCallback callback,
                               void* context) {
  int32_t result = 0;
  while (result == 0) {
    const TokenType type = NextToken();
    const ParseEntry* row = FindEntry(table, type, token_);
    if (row) {
      if (callback) result = callback(context, row->id);
      if (row->subTable) {
        const std::string name = type == kTokenOpenTag ? std::string(row->name) : blockName;
        result = ParseBlock(name, row->subTable, callback, context);
        continue;
      }
    }
    if (type == kTokenEndOfFile) break;
    if (type == kTokenOpenTag) {
      SkipBlock();
    } else if (type == kTokenCloseTag) {
      if (TokenEquals(blockName)) break;
    }
  }
  return result;
}

// Fails with -1 on a wrong token type or a text of size or more characters, leaving destination
// unchanged; size 8 takes up to 7 characters.
int32_t AdlScanner::ReadToken(TokenType type, std::string* destination, size_t size) {
  if (Expect(type) == 0 && destination) {
    if (token_.size() < size)
      *destination = token_;
    else
      status_ = -1;
  }
  return status_;
}

int32_t AdlScanner::Status() { return status_; }

uint32_t AdlScanner::ReadUnsigned() {
  if (Expect(kTokenWord) != 0) return 0;
  return LeadingUnsigned32(token_, 0, nullptr);
}

uint32_t AdlScanner::ReadNumber() { return ReadUnsigned(); }

// Only the first digit after the point counts: "-3.75" gives -300 - 70 = -370, "12.5" gives 1250.
// The sign comes from the first character, so "-0.5", whose whole part is 0, still gives -50.
int32_t AdlScanner::ReadHundredths() {
  if (Expect(kTokenWord) != 0) return 0;
  size_t end = 0;
  // Worked in 64 bits and wrapped to 32 at the end, as 32-bit arithmetic
  // would wrap, without overflowing a signed type.
  int64_t value = int64_t{LeadingSigned32(token_, 0, &end)} * 100;
  if (end + 1 < token_.size() && token_[end] == '.' && IsDigit(token_[end + 1])) {
    const int64_t tenths = 10 * (token_[end + 1] - '0');
    value += token_[0] == '-' ? -tenths : tenths;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

uint32_t AdlScanner::ReadBool() {
  if (Expect(kTokenWord) != 0) return 0;
  return EqualsTrue(token_) || token_ == "1" ? 1 : 0;
}

char AdlScanner::ReadChar() {
  if (Expect(kTokenWord) != 0 || token_.empty()) return 0;
  return token_[0];
}

uint64_t AdlScanner::ReadTimecode(FrameRateCode* frameRate, SampleRateCode* sampleRate) {
  if (Expect(kTokenWord) != 0) return 0;
  if (frameRate) *frameRate = AdlTimecodeFrameRate(token_);
  if (sampleRate) *sampleRate = AdlTimecodeSampleRate(token_);
  return AdlTimecodeToSamples(token_);
}

// Any failure, including one left by an earlier read, is forgotten here, and the destination gets
// "No Name" cut to size - 1 characters: size 4 gives "No ", size 0 an empty text.
void AdlScanner::ReadName(std::string& destination, size_t size) {
  if (ReadToken(kTokenString, &destination, size) == -1) {
    status_ = 0;
    static constexpr std::string_view kNoName = "No Name";
    destination.assign(kNoName.substr(0, size == 0 ? 0 : size - 1));
  }
}

int32_t AdlScanner::ReadWord(std::string* destination, size_t size) {
  return ReadToken(kTokenWord, destination, size);
}

int32_t AdlScanner::ReadString(std::string* destination, size_t size) {
  return ReadToken(kTokenString, destination, size);
}

int32_t AdlScanner::ReadWholeString(std::string* destination, size_t size) {
  // A token that reaches `size` characters was cut, and ReadToken refuses it.
  tokenLimit_ = std::max(size, kAdlTokenMax);
  ReadToken(kTokenString, destination, size);
  // Put back at once so only this string may run past kAdlTokenMax.
  tokenLimit_ = kAdlTokenMax;
  return status_;
}

// With a failure already pending it acts as ReadName, clearing it and giving "No Name"; otherwise
// a quoted text of size or more characters leaves status_ at -1 and the destination as it was.
void AdlScanner::ReadWholeName(std::string& destination, size_t size) {
  if (status_ != 0) {
    ReadName(destination, size);
    return;
  }
  tokenLimit_ = std::max(size, kAdlTokenMax);
  const TokenType type = NextToken();
  tokenLimit_ = kAdlTokenMax;
  if (type != kTokenString) {
    // A word or other token in its place: "No Name", as ReadName gives.
    status_ = -1;
    ReadName(destination, size);
  } else if (token_.size() >= size) {
    status_ = -1;
  } else {
    destination = token_;
  }
}

// "3~6" or "3-6" gives 3 and sets second to 6; a plain "5" gives 5 for both.
uint32_t AdlScanner::ReadRange(uint32_t& second) {
  if (Expect(kTokenWord) != 0) return 0;
  size_t end = 0;
  const uint32_t first = LeadingUnsigned32(token_, 0, &end);
  if (end < token_.size() && (token_[end] == '~' || token_[end] == '-'))
    second = LeadingUnsigned32(token_, end + 1, nullptr);
  else
    second = first;
  return first;
}

uint32_t AdlScanner::LineNumber() { return line_; }

// Only one token can be held back; it comes again with token_ unchanged.
TokenType AdlScanner::NextToken() {
  if (putBack_) {
    putBack_ = false;
    return lastType_;
  }
  lastType_ = ScanToken();
  return lastType_;
}

void AdlScanner::PutBack() { putBack_ = true; }

TokenType AdlScanner::ScanToken() {
  token_.clear();
  uint32_t state = kBetweenTokens;
  while (token_.size() < tokenLimit_) {
    const int c = GetChar();
    if (c < 0) break;
    const char ch = static_cast<char>(c);
    switch (state) {
      case kBetweenTokens:
        if (IsBlank(c)) break;
        if (ch == '"') {
          state = kInString;
        } else {
          state = kInWord;
          token_ += ch;
        }
        break;
      case kInWord:
        if (IsBlank(c)) return kTokenWord;
        token_ += ch;
        if (token_ == "/*") {
          token_.clear();
          state = kInBlockComment;
        } else if (token_ == "//") {
          token_.clear();
          state = kInLineComment;
        } else if (ch == '>' && token_[0] == '<') {
          const bool close = token_.size() > 2 && token_[1] == '/';
          token_.pop_back();
          token_.erase(0, close ? 2 : 1);
          return close ? kTokenCloseTag : kTokenOpenTag;
        } else if (ch == ')' && token_[0] == '(') {
          token_.pop_back();
          token_.erase(0, 1);
          return kTokenKeyword;
        }
        break;
      case kInString:
        if (ch == '"') return kTokenString;
        // Spaces and tabs stay in a quoted text, but any other blank ends it, so an unclosed quote
        // stops at the end of its line.
        if (IsBlank(c) && ch != ' ' && ch != '\t') return kTokenString;
        token_ += ch;
        break;
      case kInBlockComment:
        token_ += ch;
        if (token_.size() > 2 && token_.compare(token_.size() - 2, 2, "*/") == 0) {
          token_.resize(token_.size() - 2);
          return kTokenComment;
        }
        break;
      case kInLineComment:
        if (ch == '\n') return kTokenComment;
        token_ += ch;
        break;
      default:
        break;
    }
  }
  return static_cast<TokenType>(state);
}

int AdlScanner::TokenEquals(const std::string& text) { return token_ == text ? 1 : 0; }

// A short read is taken as data; the end is seen only when fread returns nothing, and a read error
// then throws through Error rather than passing for the end.
bool AdlScanner::Refill() {
  if (!file_ || endOfFile_) return false;
  const size_t count = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (count == 0) {
    endOfFile_ = true;
    // A read that fails midway must not pass for the end of the file.
    if (std::ferror(file_)) Error("Read error", std::string());
    return false;
  }
  bufferPos_ = 0;
  bufferEnd_ = count;
  return true;
}

// Gives bytes as 0..255 and -1 at the end. A lone CR is returned as itself and counts no line; a
// CR ending a block refills to see the next byte, as that CR has already been taken.
int AdlScanner::GetChar() {
  if (bufferPos_ >= bufferEnd_ && !Refill()) return -1;
  char c = buffer_[bufferPos_++];
  if (c == '\r') {
    // Text-mode reading: CR LF is one line feed.
    if (bufferPos_ >= bufferEnd_) Refill();
    if (bufferPos_ < bufferEnd_ && buffer_[bufferPos_] == '\n') {
      ++bufferPos_;
      c = '\n';
    }
  }
  if (c == '\n') ++line_;
  return static_cast<unsigned char>(c);
}

// Type and text must both match exactly, case included.
const ParseEntry* AdlScanner::FindEntry(const ParseEntry* table, TokenType type, const std::string& text) {
  if (!table) return nullptr;
  for (const ParseEntry* row = table; row->name; ++row) {
    if (row->type == type && text == row->name) return row;
  }
  return nullptr;
}

// Starts from the open tag just read in token_ and returns once its own close tag is read. The end
// of the file, a close tag naming another block, or a tag opened beyond kMaxSkipDepth levels
// throws through Error.
int32_t AdlScanner::SkipBlock() {
  // Names of the blocks being skipped, innermost last.
  std::vector<std::string> open{token_};
  for (;;) {
    const TokenType type = NextToken();
    if (type == kTokenEndOfFile) Error("Unexpected end of file. Block <%s> is open.", open.back());
    if (type == kTokenOpenTag) {
      if (open.size() >= kMaxSkipDepth) Error("Blocks nested too deeply in <%s>", open.back());
      open.push_back(token_);
    } else if (type == kTokenCloseTag) {
      if (!TokenEquals(open.back())) Error("Non-matching close of block <%s>", open.back());
      open.pop_back();
      if (open.empty()) return 1;
    }
  }
}

// The format and argument go unused: every error, a read error included, throws
// kAdlMalformedBlock.
void AdlScanner::Error(const char*, const std::string&) { throw AdlScanError{kAdlMalformedBlock}; }

// The token that fails is consumed, but no later one is until ClearStatus, so the remaining reads
// of a broken line take nothing from the stream.
int32_t AdlScanner::Expect(TokenType type) {
  if (status_ != 0) return status_;
  const TokenType found = NextToken();
  if (found != type && !(type == kTokenWord && found == kTokenString)) status_ = -1;
  return status_;
}

}  // namespace tovak

// Token scanner and table-driven block parser for AES31 ADL text. It knows
// nothing of projects: the reader hands it a tree of parse tables and a
// callback, and the callback pulls the values of each keyword it recognises
// through the typed reads below.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "time/frame_rate.h"
#include "time/sample_rate.h"

namespace tovak {

enum TokenType : uint32_t {
  kTokenEndOfFile = 0,
  kTokenWord = 1,
  kTokenString = 3,
  kTokenCutComment = 4,        // block comment cut off by the end of file or the length limit
  kTokenOpenLineComment = 5,   // line comment cut off by the end of file
  kTokenComment = 6,
  kTokenOpenTag = 7,
  kTokenCloseTag = 8,
  kTokenKeyword = 9,
};

// Longest token text kept; a longer run is returned in pieces.
inline constexpr size_t kAdlTokenMax = 254;

// Codes carried by AdlScanError.
inline constexpr int32_t kAdlCannotOpen = 1;
inline constexpr int32_t kAdlMalformedBlock = 2;

// Thrown by AdlScanner::Error and caught where the parse is started.
struct AdlScanError {
  int32_t code;
};

struct ParseEntry {
  TokenType type;            // kTokenOpenTag for a block, kTokenKeyword for a keyword
  const char* name;          // null ends the table
  uint16_t id;               // handed to the callback; 0 for block rows
  const ParseEntry* subTable;
};

// Nonzero stops the parse.
using ParseCallback = int32_t (*)(void* context, uint16_t id);

// All operations are virtual so a derived scanner can replace any of them.
class AdlScanner {
 public:
  AdlScanner();
  virtual ~AdlScanner();
  AdlScanner(const AdlScanner&) = delete;
  AdlScanner& operator=(const AdlScanner&) = delete;

  virtual bool Open(const std::string& path);
  virtual void Close();
  virtual void Rewind();
  virtual int32_t Parse(const ParseEntry* table, ParseCallback callback, void* context);
  virtual int32_t ParseBlock(const std::string& blockName, const ParseEntry* table, ParseCallback callback,
                             void* context);
  // A destination that is null only checks the token type. A quoted string
  // is taken wherever a word is asked for, as other programs quote values
  // that are plain words in the format.
  virtual int32_t ReadToken(TokenType type, std::string* destination, size_t size);
  virtual int32_t Status();
  // Forgets a failed read, so that the reads after it can succeed again.
  void ClearStatus() { status_ = 0; }
  virtual uint32_t ReadUnsigned();
  virtual uint32_t ReadNumber();
  virtual int32_t ReadHundredths();
  virtual uint32_t ReadBool();
  virtual char ReadChar();
  virtual uint64_t ReadTimecode(FrameRateCode* frameRate = nullptr, SampleRateCode* sampleRate = nullptr);
  virtual void ReadName(std::string& destination, size_t size);
  virtual int32_t ReadWord(std::string* destination, size_t size);
  virtual int32_t ReadString(std::string* destination, size_t size);
  // A quoted text read whole, past the usual token length, up to size - 1
  // characters; a longer one fails as a value too long, so that nothing is
  // cut silently and no tail of it is read as further tokens.
  virtual int32_t ReadWholeString(std::string* destination, size_t size);
  // ReadName with the text read whole as ReadWholeString reads it. A word
  // gives "No Name" as ReadName does; a text too long fails.
  virtual void ReadWholeName(std::string& destination, size_t size);
  virtual uint32_t ReadRange(uint32_t& second);
  virtual uint32_t LineNumber();
  virtual TokenType NextToken();
  // Makes the next NextToken give the last token again, for a reader that
  // looked at a token it does not take.
  virtual void PutBack();
  virtual int TokenEquals(const std::string& text);
  virtual int GetChar();
  virtual const ParseEntry* FindEntry(const ParseEntry* table, TokenType type, const std::string& text);
  virtual int32_t SkipBlock();
  [[noreturn]] virtual void Error(const char* format, const std::string& argument);
  virtual int32_t Expect(TokenType type);

  // Text of the last token.
  const std::string& Token() const { return token_; }

 private:
  TokenType ScanToken();
  bool Refill();
  void SkipByteOrderMark();

  std::FILE* file_ = nullptr;
  bool open_ = false;
  std::string token_;
  // NextToken ends a token of this many characters.
  size_t tokenLimit_ = kAdlTokenMax;
  TokenType lastType_ = kTokenEndOfFile;
  bool putBack_ = false;
  int32_t status_ = 0;
  uint32_t line_ = 0;
  // Read buffer: the file is taken in blocks, never whole.
  std::vector<char> buffer_;
  size_t bufferPos_ = 0;
  size_t bufferEnd_ = 0;
  bool endOfFile_ = false;
};

// Leading number of a text the way the C library's 32-bit strtoul and strtol
// read it (sign accepted, saturating on overflow); `end` receives the offset
// after the digits, 0 when there were none.
uint32_t LeadingUnsigned32(const std::string& text, size_t start, size_t* end);
int32_t LeadingSigned32(const std::string& text, size_t start, size_t* end);

}  // namespace tovak

/*
 * Exercises AdlScanner directly on small texts written to temporary files. NextToken splits text
 * into tags, keywords, words, strings and comments in pieces of at most 254 characters, counting
 * lines as it goes. Typed readers build on it, and a failed read leaves a status that makes later
 * reads fail. Parse walks a table of blocks and keywords and calls back for each keyword found
 * inside its block. A broken skipped block raises AdlScanError with kAdlMalformedBlock.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "adl/adl_scanner.h"
#include "adl_test_support.h"

namespace tovak {
namespace {

using Tokens = std::vector<std::pair<TokenType, std::string>>;

class AdlScannerTest : public ::testing::Test {
 protected:
  // Opens a scanner on `text`.
  void Load(const std::string& text) {
    // The path is kept in path_ beside the open scanner.
    path_ = test::WriteAdlText(dir_, text);
    ASSERT_TRUE(scanner.Open(path_));
  }

  Tokens ScanAll(const std::string& text) {
    Load(text);
    Tokens tokens;
    // The cap makes a scanner that never reaches the end of the file fail the test instead of
    // looping forever.
    constexpr size_t kMostTokens = 1000;  // far more than any text here holds
    for (;;) {
      const TokenType type = scanner.NextToken();
      if (type == kTokenEndOfFile) break;
      if (tokens.size() == kMostTokens) {
        ADD_FAILURE() << "no end of file after " << kMostTokens << " tokens";
        break;
      }
      tokens.emplace_back(type, scanner.Token());
    }
    return tokens;
  }

  test::TempDir dir_;
  std::string path_;
  AdlScanner scanner;
};

struct TokenCase {
  const char* text;
  Tokens expected;
};

TEST_F(AdlScannerTest, TokensOfEachKind) {
  const std::vector<TokenCase> cases = {
      {"<ADL>", {{kTokenOpenTag, "ADL"}}},
      {"</ADL>", {{kTokenCloseTag, "ADL"}}},
      {"(Index)", {{kTokenKeyword, "Index"}}},
      {"( Index )", {{kTokenWord, "("}, {kTokenWord, "Index"}, {kTokenWord, ")"}}},
      {"(Entry)0001", {{kTokenKeyword, "Entry"}, {kTokenWord, "0001"}}},
      {"<ADL>(Index)</ADL>", {{kTokenOpenTag, "ADL"}, {kTokenKeyword, "Index"}, {kTokenCloseTag, "ADL"}}},
      {"<ADL x>", {{kTokenWord, "<ADL"}, {kTokenWord, "x>"}}},
      {"\"a b\tc\" next", {{kTokenString, "a b\tc"}, {kTokenWord, "next"}}},
      {"\"stops\nhere\"", {{kTokenString, "stops"}, {kTokenWord, "here\""}}},
      {"\"cut by the end", {{kTokenString, "cut by the end"}}},
      {"\"\"", {{kTokenString, ""}}},
      {"a//b", {{kTokenWord, "a//b"}}},
      {"// note\nword", {{kTokenComment, " note"}, {kTokenWord, "word"}}},
      {"/* x */ y", {{kTokenComment, " x "}, {kTokenWord, "y"}}},
      {"/**/ a */", {{kTokenComment, "*/ a "}}},
      {"/* open", {{kTokenCutComment, " open"}}},
      {"// open", {{kTokenOpenLineComment, " open"}}},
      {"01.00.00.00/0037 00:00:09:24\"0000", {{kTokenWord, "01.00.00.00/0037"}, {kTokenWord, "00:00:09:24\"0000"}}},
      {"a\r\nb\tc\v\fd", {{kTokenWord, "a"}, {kTokenWord, "b"}, {kTokenWord, "c"}, {kTokenWord, "d"}}},
      {"  \r\n\t ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ScanAll(c.text), c.expected);
  }
}

TEST_F(AdlScannerTest, LongTokensComeBackInPiecesOf254) {
  const std::string word(300, 'w');
  EXPECT_EQ(ScanAll(word), (Tokens{{kTokenWord, std::string(254, 'w')}, {kTokenWord, std::string(46, 'w')}}));

  const std::string comment = "/*" + std::string(260, 'c') + "*/";
  const Tokens pieces = ScanAll(comment);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], (std::pair<TokenType, std::string>{kTokenCutComment, std::string(254, 'c')}));
  EXPECT_EQ(pieces[1], (std::pair<TokenType, std::string>{kTokenWord, std::string(6, 'c') + "*/"}));

  // A line of 10,000 characters is read through without trouble.
  const Tokens line = ScanAll("\"" + std::string(10000, 's') + "\" end");
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.front().first, kTokenString);
  EXPECT_EQ(line.back(), (std::pair<TokenType, std::string>{kTokenWord, "end"}));
}

TEST_F(AdlScannerTest, CountsLineFeedsWithCrLfAsOne) {
  // CRLF and LF each count once and a lone CR does not, so this text gives 3; Rewind returns the
  // count to 0.
  Load("a\r\nb\nc\rd\r\n");
  while (scanner.NextToken() != kTokenEndOfFile) {
  }
  EXPECT_EQ(scanner.LineNumber(), 3u);
  scanner.Rewind();
  EXPECT_EQ(scanner.LineNumber(), 0u);
  EXPECT_EQ(scanner.NextToken(), kTokenWord);
  EXPECT_EQ(scanner.Token(), "a");
  // The end of the file stays the end on every later call.
  scanner.Close();
  EXPECT_EQ(scanner.NextToken(), kTokenEndOfFile);
  EXPECT_EQ(scanner.NextToken(), kTokenEndOfFile);
}

TEST_F(AdlScannerTest, NumbersAsTheCLibraryReadsThem) {
  struct Case {
    const char* word;
    uint32_t number;
    int32_t hundredths;
  };
  // ReadUnsigned wraps -3.5 to 4294967293 and saturates at UINT32_MAX. For 12.25, ReadHundredths
  // gives 1220, so only the digit after the point counts.
  const Case cases[] = {
      {"0001", 1, 100},
      {"-3.5", 4294967293u, -350},
      {"-0.5", 0, -50},
      {"12.25", 12, 1220},
      {"12.", 12, 1200},  // no digit after the point adds nothing
      {".5", 0, 50},
      {"7x", 7, 700},
      {"abc", 0, 0},
      {"99999999999", UINT32_MAX, static_cast<int32_t>(static_cast<uint32_t>(INT32_MAX) * 100u)},
      {"+4", 4, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // Each word is written twice, so ReadUnsigned and ReadHundredths each read their own copy.
    Load(std::string(c.word) + " " + c.word);
    EXPECT_EQ(scanner.ReadUnsigned(), c.number);
    EXPECT_EQ(scanner.ReadHundredths(), c.hundredths);
    EXPECT_EQ(scanner.Status(), 0);
  }
}

TEST_F(AdlScannerTest, TypedReads) {
  // 2-3 and 1~4 are both ranges, and 5 alone gives 5 to 5. TRUE, true and 1 read as 1, while FALSE
  // and yes read as 0. ReadChar takes the first letter of Cut. One hour is 3600 × 48000 samples at
  // frame rate code 1.
  Load("2-3 5 1~4 TRUE true 1 FALSE yes Cut 01.00.00.00/0000 \"name\" word \"after\"");
  uint32_t second = 0;
  EXPECT_EQ(scanner.ReadRange(second), 2u);
  EXPECT_EQ(second, 3u);
  EXPECT_EQ(scanner.ReadRange(second), 5u);
  EXPECT_EQ(second, 5u);
  EXPECT_EQ(scanner.ReadRange(second), 1u);
  EXPECT_EQ(second, 4u);
  EXPECT_EQ(scanner.ReadBool(), 1u);
  EXPECT_EQ(scanner.ReadBool(), 1u);
  EXPECT_EQ(scanner.ReadBool(), 1u);
  EXPECT_EQ(scanner.ReadBool(), 0u);
  EXPECT_EQ(scanner.ReadBool(), 0u);
  EXPECT_EQ(scanner.ReadChar(), 'C');
  FrameRateCode frameRate = 99;
  SampleRateCode sampleRate = 99;
  EXPECT_EQ(scanner.ReadTimecode(&frameRate, &sampleRate), 3600u * 48000u);
  EXPECT_EQ(frameRate, 1u);
  EXPECT_EQ(sampleRate, kSampleRate48000);
  std::string name;
  scanner.ReadName(name, 255);
  EXPECT_EQ(name, "name");
  // A word where a name belongs gives "No Name", consumes the word and
  // leaves no failure behind.
  scanner.ReadName(name, 255);
  EXPECT_EQ(name, "No Name");
  EXPECT_EQ(scanner.Status(), 0);
  EXPECT_EQ(scanner.ReadString(&name, 255), 0);
  EXPECT_EQ(name, "after");
}

TEST_F(AdlScannerTest, AFailedReadFailsEveryLaterReadUntilANameClearsIt) {
  // The keyword makes ReadWord return -1 and keep "kept". The next two reads return 0 without
  // consuming tokens, and the frame rate is left as 42.
  Load("(NotAWord) 5 6 \"too long\" 7");
  std::string word = "kept";
  EXPECT_EQ(scanner.ReadWord(&word, 20), -1);
  EXPECT_EQ(word, "kept");
  EXPECT_EQ(scanner.ReadNumber(), 0u);  // reads nothing
  FrameRateCode frameRate = 42;
  EXPECT_EQ(scanner.ReadTimecode(&frameRate), 0u);
  EXPECT_EQ(frameRate, 42u);
  std::string name;
  scanner.ReadName(name, 4);  // clears the failure without reading
  // "No Name" cut to three characters plus the place beyond them, as the limit 4 allows.
  EXPECT_EQ(name, "No ");
  EXPECT_EQ(scanner.ReadNumber(), 5u);
  EXPECT_EQ(scanner.ReadNumber(), 6u);
  EXPECT_EQ(scanner.ReadString(&name, 8), -1);  // "too long" needs 9 places
}

// A block "A" with keyword "K" whose callback reads one word.
struct Recorder {
  explicit Recorder(AdlScanner* s) : scanner(s) {}
  AdlScanner* scanner;
  std::vector<std::string> values;
  int32_t answer = 0;
};

// Only id 5, which belongs to K in the inner table, reads a value. The returned answer becomes
// Parse's result when it is not zero.
int32_t RecordValue(void* context, uint16_t id) {
  auto& recorder = *static_cast<Recorder*>(context);
  if (id != 5) return 0;
  std::string value;
  recorder.scanner->ReadWord(&value, 50);
  recorder.values.push_back(value);
  return recorder.answer;
}

// Each table ends with a kTokenEndOfFile entry. The open tag A leads into the inner table, where K
// has id 5.
const ParseEntry kInnerTable[] = {{kTokenKeyword, "K", 5, nullptr}, {kTokenEndOfFile, nullptr, 0, nullptr}};
const ParseEntry kOuterTable[] = {{kTokenOpenTag, "A", 0, kInnerTable}, {kTokenEndOfFile, nullptr, 0, nullptr}};

TEST_F(AdlScannerTest, ParseFindsKeywordsOnlyInTheirBlockAndSkipsOthers) {
  struct Case {
    const char* text;
    std::vector<std::string> values;
  };
  // </B> does not close A. Unknown blocks are skipped with their contents, comments hide keywords,
  // and (Other) is ignored.
  const Case cases[] = {
      {"(K) out <A> (K) v1 </B> (K) v2 </A> (K) out", {"v1", "v2"}},
      {"<X> <Y> (K) no </Y> </X> <A> (K) v </A>", {"v"}},
      {"<A> <X> (K) no </X> (K) v // (K) no\n /* (K) no */ </A>", {"v"}},
      {"<A> (K) v (Other) w", {"v"}},  // the end inside a known block is no error
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Load(c.text);
    Recorder recorder(&scanner);
    EXPECT_EQ(scanner.Parse(kOuterTable, RecordValue, &recorder), 0);
    EXPECT_EQ(recorder.values, c.values);
  }
}

TEST_F(AdlScannerTest, ANonzeroCallbackStopsTheParse) {
  Load("<A> (K) one (K) two </A>");
  Recorder recorder(&scanner);
  recorder.answer = 7;
  // The callback's 7 stops the parse after the first K and is kept as the scanner's status.
  EXPECT_EQ(scanner.Parse(kOuterTable, RecordValue, &recorder), 7);
  EXPECT_EQ(scanner.Status(), 7);
  EXPECT_EQ(recorder.values, std::vector<std::string>{"one"});
}

TEST_F(AdlScannerTest, BrokenSkippedBlocksRaiseTwoAtTheirLine) {
  struct Case {
    const char* text;
    uint32_t line;
  };
  // The expected line is the count of line feeds read when the error arises.
  const Case cases[] = {
      {"<A>\n<X>\n(K) v\n", 3},        // end of file inside a skipped block
      {"<X>\n<Y>\n</X>\n</Y>", 2},     // close tag of another name
      {"<A> <X> </B> </A>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Load(c.text);
    Recorder recorder(&scanner);
    try {
      scanner.Parse(kOuterTable, RecordValue, &recorder);
      ADD_FAILURE() << "no error raised";
    } catch (const AdlScanError& error) {
      EXPECT_EQ(error.code, kAdlMalformedBlock);
      EXPECT_EQ(scanner.LineNumber(), c.line);
    }
  }
}

TEST_F(AdlScannerTest, DeeplyNestedSkippedBlocksAreRefusedNotRecursed) {
  std::string text;
  // A hundred thousand nested unknown blocks must end in AdlScanError rather than a descent of one
  // level per tag.
  for (int i = 0; i < 100000; ++i) text += "<X>";
  Load(text);
  EXPECT_THROW(scanner.Parse(kOuterTable, nullptr, nullptr), AdlScanError);
}

TEST_F(AdlScannerTest, OpenRefusesMissingFilesAndFolders) {
  // Open fails on a missing file, a folder and an empty path. Parse on a scanner left unopened
  // returns 0.
  EXPECT_FALSE(scanner.Open((dir_ / "missing.adl").string()));
  EXPECT_FALSE(scanner.Open(dir_.path().string()));
  EXPECT_FALSE(scanner.Open(""));
  EXPECT_EQ(scanner.Parse(kOuterTable, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace tovak

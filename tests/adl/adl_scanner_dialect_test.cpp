// Scanner reads that other programs' files need: quoted values where words
// belong, a byte-order mark, texts longer than a token, a token put back.
#include <gtest/gtest.h>

#include <string>

#include "adl/adl_scanner.h"
#include "adl_test_support.h"

namespace tovak {
namespace {

class AdlScannerDialectTest : public ::testing::Test {
 protected:
  // Writes the text to a temporary file and opens a scanner on it; a failed open ends the test.
  void Load(const std::string& text) { ASSERT_TRUE(scanner.Open(test::WriteAdlText(dir_, text))); }

  test::TempDir dir_;
  AdlScanner scanner;
};

TEST_F(AdlScannerDialectTest, AQuotedValueReadsAsTheWordItQuotes) {
  Load("\"BWF\" \"0012\" \"1~2\" \"00.00.01.00/0000\" \"M\" \"-3.5\" \"\"");
  std::string word;
  EXPECT_EQ(scanner.ReadWord(&word, 15), 0);
  EXPECT_EQ(word, "BWF");
  EXPECT_EQ(scanner.ReadNumber(), 12u);
  uint32_t last = 0;
  EXPECT_EQ(scanner.ReadRange(last), 1u);
  EXPECT_EQ(last, 2u);
  EXPECT_EQ(scanner.ReadTimecode(), 48000u);
  EXPECT_EQ(scanner.ReadChar(), 'M');
  EXPECT_EQ(scanner.ReadHundredths(), -350);
  EXPECT_EQ(scanner.ReadWord(&word, 15), 0);
  EXPECT_EQ(word, "");
  EXPECT_EQ(scanner.Status(), 0);
}

TEST_F(AdlScannerDialectTest, AByteOrderMarkIsSkippedAtTheStartOnly) {
  // The mark is dropped before <ADL>, but the same bytes later stay part of the word, and Rewind
  // skips the leading mark again.
  Load("\xEF\xBB\xBF<ADL> \xEF\xBB\xBFx");
  EXPECT_EQ(scanner.NextToken(), kTokenOpenTag);
  EXPECT_EQ(scanner.Token(), "ADL");
  EXPECT_EQ(scanner.NextToken(), kTokenWord);
  EXPECT_EQ(scanner.Token(), "\xEF\xBB\xBFx");
  scanner.Rewind();
  EXPECT_EQ(scanner.NextToken(), kTokenOpenTag);
  EXPECT_EQ(scanner.Token(), "ADL");
}

TEST_F(AdlScannerDialectTest, WholeTextsUpToTheirLimitAndNoFurther) {
  const std::string fits(999, 'a');
  const std::string tooLong(1000, 'b');
  // The limit counts a place beyond the text, so 999 characters fit in 1000 and 1000 do not.
  // Afterwards the 300-character word still splits into 254 and 46, and the failed read returns -1
  // with the target unchanged.
  Load("\"" + fits + "\" " + std::string(300, 'w') + " \"" + tooLong + "\"");
  std::string text;
  EXPECT_EQ(scanner.ReadWholeString(&text, 1000), 0);
  EXPECT_EQ(text, fits);
  // The tokens after it keep the usual length limit.
  EXPECT_EQ(scanner.NextToken(), kTokenWord);
  EXPECT_EQ(scanner.Token(), std::string(254, 'w'));
  EXPECT_EQ(scanner.NextToken(), kTokenWord);
  EXPECT_EQ(scanner.Token(), std::string(46, 'w'));
  text = "kept";
  EXPECT_EQ(scanner.ReadWholeString(&text, 1000), -1);
  EXPECT_EQ(text, "kept");
}

TEST_F(AdlScannerDialectTest, WholeNamesGiveNoNameForAWordAndFailWhenTooLong) {
  const std::string name(600, 'n');
  Load("\"" + name + "\" word \"" + std::string(700, 'x') + "\"");
  std::string text;
  // 600 characters fit in 700. An unquoted word gives "No Name" with status 0, while the
  // 700-character name needs 701 places and sets the status to -1.
  scanner.ReadWholeName(text, 700);
  EXPECT_EQ(text, name);
  scanner.ReadWholeName(text, 700);
  EXPECT_EQ(text, "No Name");
  EXPECT_EQ(scanner.Status(), 0);
  scanner.ReadWholeName(text, 700);
  EXPECT_EQ(scanner.Status(), -1);
}

TEST_F(AdlScannerDialectTest, APutBackTokenComesAgain) {
  // PutBack makes the next NextToken return the same close tag once more, then scanning moves on.
  Load("</SEQUENCE> (K)");
  EXPECT_EQ(scanner.NextToken(), kTokenCloseTag);
  scanner.PutBack();
  EXPECT_EQ(scanner.NextToken(), kTokenCloseTag);
  EXPECT_EQ(scanner.Token(), "SEQUENCE");
  EXPECT_EQ(scanner.NextToken(), kTokenKeyword);
  EXPECT_EQ(scanner.Token(), "K");
}

}  // namespace
}  // namespace tovak

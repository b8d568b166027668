// Names from other code pages are shown with their stray bytes escaped;
// valid UTF-8 passes unchanged.
#include <gtest/gtest.h>

#include "bytes/utf8_text.h"

namespace tovak {
namespace {

TEST(Utf8Text, BytesOutsideValidUtf8AreEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"Take 1", "Take 1"},
      {"Caf\xC3\xA9 \xE2\x84\xA2 \xF0\x9F\x8E\xB5", "Caf\xC3\xA9 \xE2\x84\xA2 \xF0\x9F\x8E\xB5"},
      {"Brand\xAA", "Brand\\xAA"},          // Mac Roman trade mark sign
      {"Caf\x8E!", "Caf\\x8E!"},            // Mac Roman e acute
      {"\xC3", "\\xC3"},                    // a sequence cut off at the end
      {"\xC0\xAF", "\\xC0\\xAF"},           // overlong '/'
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
      {std::string("a\0b\x1F", 4), "a\\x00b\\x1F"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(EscapeInvalidUtf8(in), out) << out;
}

}  // namespace
}  // namespace tovak

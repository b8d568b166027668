// Timecode texts of frame counts, worked out by hand: at 30 fps drop frame
// a minute holds 1798 frames and ten minutes 17982.
#include <gtest/gtest.h>

#include "time/frame_timecode.h"

namespace tovak {
namespace {

struct TimecodeCase {
  int64_t frames;
  uint32_t fps;
  bool drop;
  const char* text;
};

TEST(FrameTimecode, FramesAsTimecodeText) {
  const TimecodeCase cases[] = {
      {0, 25, false, "00:00:00:00"},
      {90000, 25, false, "01:00:00:00"},
      {90090, 25, false, "01:00:03:15"},
      {108000, 30, false, "01:00:00:00"},
      {2592000, 30, false, "24:00:00:00"},
      {-25, 25, false, "-00:00:01:00"},
      {1799, 30, true, "00:00:59;29"},
      {1800, 30, true, "00:01:00;02"},
      {17982, 30, true, "00:10:00;00"},
      {17981, 30, true, "00:09:59;29"},
      {3600, 60, true, "00:01:00;04"},
      {1800, 25, true, "00:01:12:00"},  // no drop frame at 25 fps
      {10, 0, false, ""},
  };
  for (const TimecodeCase& c : cases) EXPECT_EQ(FramesToTimecode(c.frames, c.fps, c.drop), c.text) << c.frames;
}

}  // namespace
}  // namespace tovak

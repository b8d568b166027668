#include "platform/busy_bar.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovak {
namespace {

BusyBarLayoutInput Classic(BusyBarRect client, uint32_t step, uint32_t blocks = 5) {
  BusyBarLayoutInput input;
  input.client = client;
  input.style = BusyBarStyle::Classic;
  input.stepCount = step;
  input.blockCount = blocks;
  return input;
}

// The terminal's geometry: the bar is the cells, one cell per block.
BusyBarLayoutInput Cells(int32_t cells, uint32_t step, uint32_t blocks = 5) {
  BusyBarLayoutInput input;
  input.client = input.themedContent = {0, 0, cells, 1};
  input.style = BusyBarStyle::Themed;
  input.themedBlockWidth = 1;
  input.stepCount = step;
  input.blockCount = blocks;
  return input;
}

struct LayoutCase {
  const char* name;
  BusyBarLayoutInput input;
  BusyBarRect bar;
  int32_t blockWidth;
  std::vector<BusyBarBlock> blocks;
  int64_t endX;
  bool restart;
};

TEST(BusyBarLayout, PlacesBlocksAsThePaintingRulesSay) {
  const std::vector<LayoutCase> cases = {
      // Classic: frame of 2, block 3/4 of the bar's height, 10 blocks across.
      {"classic first step", Classic({0, 0, 100, 16}, 1), {2, 2, 98, 14}, 9, {{2, 11}}, 2 - 55, false},
      // Step 0 wraps the unsigned product: the lead lies far right, nothing
      // shows, and the run restarts.
      {"classic step zero", Classic({0, 0, 100, 16}, 0), {2, 2, 98, 14}, 9, {}, 472446394 - 55, true},
      // Lead and next beyond the right edge; trailing blocks cut at it.
      {"classic trailing", Classic({0, 0, 100, 16}, 101), {2, 2, 98, 14}, 9,
       {{90, 98}, {79, 88}, {68, 77}}, 112 - 55, false},
      // A bar too low for a block still draws one-unit blocks.
      {"classic flat", Classic({0, 0, 50, 5}, 1), {2, 2, 48, 3}, 1, {{2, 3}}, 2 - 15, false},
      {"cells first step", Cells(30, 1), {0, 0, 30, 1}, 1, {{0, 1}}, -15, false},
      {"cells one block", Cells(30, 1, 1), {0, 0, 30, 1}, 1, {{0, 1}}, -3, false},
      // A lead exactly on the right edge still counts as inside.
      {"cells lead on right edge", Cells(30, 35), {0, 0, 30, 1}, 1,
       {{30, 30}, {27, 28}, {24, 25}, {21, 22}, {18, 19}}, 15, false},
      // The run restarts once the last block is (5 + 5) * 3 * 2 past the edge.
      {"cells just before restart", Cells(30, 120), {0, 0, 30, 1}, 1, {}, 90, false},
      {"cells restart", Cells(30, 121), {0, 0, 30, 1}, 1, {}, 93, true},
      {"twenty blocks", Cells(30, 35, 20), {0, 0, 30, 1}, 1,
       {{30, 30}, {27, 28}, {24, 25}, {21, 22}, {18, 19}, {15, 16}, {12, 13}, {9, 10}, {6, 7}, {3, 4}, {0, 1}},
       30 - 60, false},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BusyBarLayout layout = LayoutBusyBar(c.input);
    EXPECT_EQ(layout.bar.left, c.bar.left);
    EXPECT_EQ(layout.bar.top, c.bar.top);
    EXPECT_EQ(layout.bar.right, c.bar.right);
    EXPECT_EQ(layout.bar.bottom, c.bar.bottom);
    EXPECT_EQ(layout.blockWidth, c.blockWidth);
    ASSERT_EQ(layout.drawnCount, c.blocks.size());
    for (size_t i = 0; i < c.blocks.size(); ++i) {
      EXPECT_EQ(layout.blocks[i].left, c.blocks[i].left) << "block " << i;
      EXPECT_EQ(layout.blocks[i].right, c.blocks[i].right) << "block " << i;
    }
    EXPECT_EQ(layout.endX, c.endX);
    EXPECT_EQ(layout.restartRun, c.restart);
  }
}

TEST(BusyBar, MessagesKeepBlockCountWithinOneToTwenty) {
  BusyBar bar;
  EXPECT_EQ(bar.HandleMessage(kBusyBarGetInterval, 0), 15u);
  EXPECT_EQ(bar.HandleMessage(kBusyBarGetBlockCount, 0), 5u);
  for (uint32_t refused : {0u, 21u, 0xFFFFFFFFu}) {
    EXPECT_EQ(bar.HandleMessage(kBusyBarSetBlockCount, refused), 0u) << refused;
    EXPECT_EQ(bar.GetBlockCount(), 5u);
  }
  EXPECT_EQ(bar.HandleMessage(kBusyBarSetBlockCount, 20), 1u);
  EXPECT_EQ(bar.GetBlockCount(), 20u);
  EXPECT_EQ(bar.HandleMessage(kBusyBarSetBlockCount, 1), 1u);
  EXPECT_EQ(bar.GetBlockCount(), 1u);
  EXPECT_EQ(bar.HandleMessage(kBusyBarSetInterval, 40), 1u);
  EXPECT_EQ(bar.HandleMessage(kBusyBarGetInterval, 0), 40u);
  EXPECT_EQ(bar.HandleMessage(1028, 7), 0u);
}

TEST(BusyBar, TimerTicksDisableClearsAndEnableRestartsFromTheLeft) {
  using namespace std::chrono_literals;
  const auto t0 = BusyBar::Clock::time_point{} + 1h;
  const BusyBarLayoutInput geometry = Cells(30, 0);
  BusyBar bar(t0);

  EXPECT_EQ(bar.AdvanceTimer(t0 + 14ms, geometry), 0u);
  EXPECT_EQ(bar.AdvanceTimer(t0 + 46ms, geometry), 3u);  // ticks due at 15, 30 and 45 ms
  EXPECT_EQ(bar.state().stepCount, 3u);

  // A new interval restarts the timer from the moment it is set.
  bar.SetInterval(40, t0 + 50ms);
  EXPECT_EQ(bar.AdvanceTimer(t0 + 89ms, geometry), 0u);
  EXPECT_EQ(bar.AdvanceTimer(t0 + 90ms, geometry), 1u);

  bar.Disable();
  EXPECT_EQ(bar.state().stepCount, 0u);
  EXPECT_EQ(bar.Layout(geometry).drawnCount, 0u);
  EXPECT_EQ(bar.AdvanceTimer(t0 + 10s, geometry), 0u);

  bar.Enable(t0 + 20s);
  EXPECT_EQ(bar.AdvanceTimer(t0 + 20s + 40ms, geometry), 1u);
  const BusyBarLayout layout = bar.Layout(geometry);
  ASSERT_EQ(layout.drawnCount, 1u);
  EXPECT_EQ(layout.blocks[0].left, 0);
}

TEST(BusyBar, RunRestartsAfterLeavingTheBar) {
  using namespace std::chrono_literals;
  const auto t0 = BusyBar::Clock::time_point{} + 1h;
  const BusyBarLayoutInput geometry = Cells(30, 0);
  BusyBar bar(t0);
  // 120 ticks bring the run to its last step; the 121st paints past the
  // limit and starts again from 0.
  EXPECT_EQ(bar.AdvanceTimer(t0 + 120 * 15ms, geometry), 120u);
  EXPECT_EQ(bar.state().stepCount, 120u);
  EXPECT_EQ(bar.AdvanceTimer(t0 + 121 * 15ms, geometry), 1u);
  EXPECT_EQ(bar.state().stepCount, 0u);
  EXPECT_EQ(bar.AdvanceTimer(t0 + 122 * 15ms, geometry), 1u);
  EXPECT_EQ(bar.state().stepCount, 1u);
}

}  // namespace
}  // namespace tovak

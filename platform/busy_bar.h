// The indeterminate progress bar ("gs_nonprogressbar"): its state, its
// messages, its timer and the geometry of its blocks. The geometry is one pure
// function so the terminal drawing and the tests place blocks the same way.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>

namespace tovak {

inline constexpr char kBusyBarClassName[] = "gs_nonprogressbar";

// Window messages understood by the busy bar.
inline constexpr uint32_t kBusyBarGetInterval = 1024;
inline constexpr uint32_t kBusyBarSetInterval = 1025;
inline constexpr uint32_t kBusyBarGetBlockCount = 1026;
inline constexpr uint32_t kBusyBarSetBlockCount = 1027;

inline constexpr uint32_t kBusyBarMinBlocks = 1;
inline constexpr uint32_t kBusyBarMaxBlocks = 20;

struct BusyBarState {
  uint32_t stepCount = 0;
  uint32_t interval = 15;  // ms between timer ticks
  uint32_t blockCount = 5;
};

// Rectangles are left/top inclusive, right/bottom exclusive, in the drawing
// unit of the surface (pixels in a window, character cells on a terminal).
struct BusyBarRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

enum class BusyBarStyle {
  // Sunken frame: the bar is the client area shrunk by 2 on every side and a
  // block is 3/4 of the bar's height wide.
  Classic,
  // The theme (or the terminal) supplies the bar rectangle and block width.
  Themed,
};

struct BusyBarLayoutInput {
  BusyBarRect client;
  BusyBarStyle style = BusyBarStyle::Classic;
  BusyBarRect themedContent;     // Themed: the bar rectangle
  int32_t themedBlockWidth = 0;  // Themed: the chunk width
  uint32_t stepCount = 0;
  uint32_t blockCount = 5;
};

struct BusyBarBlock {
  int32_t left = 0;   // the block covers [left, right) over the bar's height
  int32_t right = 0;
};

struct BusyBarLayout {
  BusyBarRect bar;
  int32_t blockWidth = 0;
  int32_t blocksAcross = 0;  // whole blocks that fit in the bar
  // The blocks that are drawn, leading block first; blocks whose left edge
  // lies outside the bar are not listed.
  std::array<BusyBarBlock, kBusyBarMaxBlocks> blocks{};
  uint32_t drawnCount = 0;
  int64_t endX = 0;          // position after the last block
  bool restartRun = false;   // the run has left the bar: stepCount goes back to 0
};

// Places the blocks for one paint.
BusyBarLayout LayoutBusyBar(const BusyBarLayoutInput& input);

// One busy bar: state, enable flag and timer. The timer is driven by the
// caller's clock so the pump can advance it without waiting.
class BusyBar {
 public:
  using Clock = std::chrono::steady_clock;

  // Creation: block count 5, interval 15 ms, enabled with the timer running.
  explicit BusyBar(Clock::time_point now = Clock::now());

  const BusyBarState& state() const { return state_; }
  bool enabled() const { return enabled_; }

  // The four messages; unknown messages answer 0.
  uint32_t HandleMessage(uint32_t message, uint32_t parameter, Clock::time_point now = Clock::now());

  uint32_t GetInterval() const { return state_.interval; }
  // Always accepted (result 1); restarts the timer when enabled.
  uint32_t SetInterval(uint32_t interval, Clock::time_point now = Clock::now());
  uint32_t GetBlockCount() const { return state_.blockCount; }
  // 1 when the count is 1 to 20 and taken; 0 when refused (count unchanged).
  uint32_t SetBlockCount(uint32_t count);

  // Enable restarts the timer; disable stops it and shows no blocks.
  void Enable(Clock::time_point now = Clock::now());
  void Disable();

  // One timer tick: stepCount += 1, then the repaint that may restart the run.
  void Tick(const BusyBarLayoutInput& geometry);

  // Runs every tick that fell due up to `now`; returns how many ran.
  uint32_t AdvanceTimer(Clock::time_point now, const BusyBarLayoutInput& geometry);

  // The layout for the current state over the given geometry.
  BusyBarLayout Layout(BusyBarLayoutInput geometry) const;

 private:
  BusyBarState state_;
  bool enabled_ = true;
  Clock::time_point lastTick_;
};

}  // namespace tovak

#include "platform/busy_bar.h"

#include <algorithm>

namespace tovak {

namespace {
constexpr uint64_t kMaxTicksPerAdvance = 1u << 16;
}  // namespace

BusyBarLayout LayoutBusyBar(const BusyBarLayoutInput& input) {
  BusyBarLayout layout;
  if (input.style == BusyBarStyle::Classic) {
    layout.bar = {input.client.left + 2, input.client.top + 2, input.client.right - 2, input.client.bottom - 2};
    layout.blockWidth = ((layout.bar.bottom - layout.bar.top) * 3) / 4;
  } else {
    layout.bar = input.themedContent;
    layout.blockWidth = input.themedBlockWidth;
  }
  // A bar too low for a block (or a theme that gives no chunk width) would
  // divide by zero below; draw one-unit blocks instead.
  const int32_t w = std::max<int32_t>(layout.blockWidth, 1);
  layout.blockWidth = w;
  const int32_t barWidth = layout.bar.right - layout.bar.left;
  layout.blocksAcross = barWidth > 0 ? barWidth / w : 0;

  // The lead position is 32-bit unsigned arithmetic on purpose: at stepCount
  // 0 the product wraps and puts the lead far to the right, so nothing shows.
  const uint32_t product = static_cast<uint32_t>(layout.blocksAcross) * (input.stepCount - 1u);
  const uint32_t offset = (product / 100u) * static_cast<uint32_t>(w + 2);
  int64_t x = static_cast<int32_t>(static_cast<uint32_t>(layout.bar.left) + offset);

  const uint32_t blocks = std::min(input.blockCount, kBusyBarMaxBlocks);
  for (uint32_t i = 0; i < blocks; ++i) {
    if (x >= layout.bar.left && x <= layout.bar.right) {
      const int64_t right = std::min<int64_t>(x + w, layout.bar.right);
      layout.blocks[layout.drawnCount++] = {static_cast<int32_t>(x), static_cast<int32_t>(right)};
    }
    x -= w + 2;
  }
  layout.endX = x;
  const int64_t limit = layout.bar.right + static_cast<int64_t>(input.blockCount + 5) * (w + 2) * 2;
  layout.restartRun = x > limit;
  return layout;
}

BusyBar::BusyBar(Clock::time_point now) : lastTick_(now) {}

uint32_t BusyBar::HandleMessage(uint32_t message, uint32_t parameter, Clock::time_point now) {
  switch (message) {
    case kBusyBarGetInterval:
      return GetInterval();
    case kBusyBarSetInterval:
      return SetInterval(parameter, now);
    case kBusyBarGetBlockCount:
      return GetBlockCount();
    case kBusyBarSetBlockCount:
      return SetBlockCount(parameter);
    default:
      return 0;
  }
}

uint32_t BusyBar::SetInterval(uint32_t interval, Clock::time_point now) {
  state_.interval = interval;
  if (enabled_) lastTick_ = now;
  return 1;
}

uint32_t BusyBar::SetBlockCount(uint32_t count) {
  if (count < kBusyBarMinBlocks || count > kBusyBarMaxBlocks) return 0;
  state_.blockCount = count;
  return 1;
}

void BusyBar::Enable(Clock::time_point now) {
  enabled_ = true;
  lastTick_ = now;
}

void BusyBar::Disable() {
  enabled_ = false;
  state_.stepCount = 0;
}

void BusyBar::Tick(const BusyBarLayoutInput& geometry) {
  state_.stepCount += 1;
  if (Layout(geometry).restartRun) state_.stepCount = 0;
}

uint32_t BusyBar::AdvanceTimer(Clock::time_point now, const BusyBarLayoutInput& geometry) {
  if (!enabled_ || now <= lastTick_) return 0;
  // A zero interval would tick without end; the timer then fires once per pump.
  const auto interval = std::chrono::milliseconds(std::max<uint32_t>(state_.interval, 1));
  const auto due = static_cast<uint64_t>((now - lastTick_) / interval);
  if (due == 0) return 0;
  lastTick_ += interval * due;
  // After a very long pause the phase of the run no longer matters; bound the
  // work so the pump stays quick.
  const uint32_t ticks = static_cast<uint32_t>(std::min<uint64_t>(due, kMaxTicksPerAdvance));
  for (uint32_t i = 0; i < ticks; ++i) Tick(geometry);
  return ticks;
}

BusyBarLayout BusyBar::Layout(BusyBarLayoutInput geometry) const {
  geometry.stepCount = state_.stepCount;
  geometry.blockCount = state_.blockCount;
  return LayoutBusyBar(geometry);
}

}  // namespace tovak

/*
 * Drives a progress surface from the user interface: the window keeps title, text, range and
 * busy-bar state, and Redraw turns them into a ProgressView for the surface. The caller pumps it
 * from its loops, which takes a Cancel press and advances the busy bar. Close drops the surface,
 * after which drawing and pumping return at once. A process-wide atomic counter tracks busy-bar
 * class registrations.
 */
#include "platform/progress_window.h"

#include <atomic>

namespace tovak {

namespace {
// Number of outstanding registrations; UnregisterBusyBarClass never takes it below zero.
std::atomic<int> gBusyBarClassRegistrations{0};
}  // namespace

bool RegisterBusyBarClass() {
  gBusyBarClassRegistrations.fetch_add(1);
  return true;
}

bool UnregisterBusyBarClass() {
  int count = gBusyBarClassRegistrations.load();
  // compare_exchange_weak reloads count when it fails, so the loop retries with the current value
  // and stops once it reads zero, which keeps the counter from going negative.
  while (count > 0) {
    if (gBusyBarClassRegistrations.compare_exchange_weak(count, count - 1)) return true;
  }
  return false;
}

bool IsBusyBarClassRegistered() { return gBusyBarClassRegistrations.load() > 0; }

// surface_ is declared last, so it is opened after every other field has been set.
ProgressWindow::ProgressWindow(const std::string& title, int32_t rangeLow, int32_t rangeHigh, int32_t step,
                               WindowHandle owner, bool bindCancel, bool closeOnCancel)
    : title_(title),
      rangeLow_(rangeLow),
      rangeHigh_(rangeHigh),
      step_(step),
      bindCancel_(bindCancel),
      closeOnCancel_(closeOnCancel),
      surface_(CurrentUserInterface().OpenProgressSurface(owner, title)) {
  determinate_ = step_ != 0;
  // Set before the first draw; only PressCancel clears it.
  initialised_ = true;
  Redraw();
}

ProgressWindow::~ProgressWindow() { Close(); }

void ProgressWindow::SetProgressText(const std::string& text) {
  text_ = text;
  Redraw();
}

void ProgressWindow::PumpProgressMessages() {
  if (!surface_) return;
  if (surface_->PollCancel()) {
    PressCancel();
    // PressCancel may have closed the window when close on cancel is set, so the surface is
    // checked again.
    if (!surface_) return;
  }
  // A determinate bar has nothing to animate.
  if (determinate_) return;
  busyBar_.AdvanceTimer(BusyBar::Clock::now(), surface_->BusyBarGeometry());
  // Redraw only when the bar moved, so a tight loop does not flood the surface.
  if (busyBar_.state().stepCount != lastDrawnStep_ || busyBar_.enabled() != lastDrawnEnabled_) Redraw();
}

void ProgressWindow::PressCancel() {
  cancelRequested_ = true;
  initialised_ = false;
  // Without close on cancel the window stays open and keeps drawing; the caller reads
  // cancelRequested to stop its work.
  if (closeOnCancel_) Close();
}

void ProgressWindow::Close() {
  if (!surface_) return;
  surface_->Close();
  // Resetting makes closed() true and turns later Redraw, pump and Close calls into no-ops, which
  // the destructor's Close relies on.
  surface_.reset();
}

void ProgressWindow::Redraw() {
  if (!surface_) return;
  ProgressView view;
  view.title = title_;
  view.text = text_;
  view.determinate = determinate_;
  view.rangeLow = rangeLow_;
  view.rangeHigh = rangeHigh_;
  view.position = rangeLow_;  // nothing advances the determinate bar
  // The busy-bar layout is computed only for the indeterminate bar, from the surface's current
  // geometry.
  if (!determinate_) view.busyBar = busyBar_.Layout(surface_->BusyBarGeometry());
  // Recording what was drawn lets PumpProgressMessages skip redraws until the step count or
  // enabled state changes.
  lastDrawnStep_ = busyBar_.state().stepCount;
  lastDrawnEnabled_ = busyBar_.enabled();
  surface_->Draw(view);
}

std::unique_ptr<ProgressWindow> OpenProgress(const std::string& title, int32_t rangeLow, int32_t rangeHigh,
                                             int32_t step, WindowHandle owner, bool bindCancel,
                                             bool closeOnCancel) {
  return std::make_unique<ProgressWindow>(title, rangeLow, rangeHigh, step, owner, bindCancel, closeOnCancel);
}

}  // namespace tovak

// The modeless progress window the converters show while they work: a status
// line, a bar (busy or determinate) and a Cancel button. The converter pumps
// it from its own loops; nothing here waits.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/busy_bar.h"
#include "platform/user_interface.h"

namespace tovak {

class ProgressWindow {
 public:
  ProgressWindow(const std::string& title, int32_t rangeLow, int32_t rangeHigh, int32_t step, WindowHandle owner,
                 bool bindCancel, bool closeOnCancel);
  // Destroying the object destroys the window.
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // Stores the status line and redraws it at once.
  void SetProgressText(const std::string& text);

  // Handles whatever is pending and returns: advances the busy bar by the
  // timer ticks that fell due, redraws when something changed, and takes a
  // Cancel press. Never waits.
  void PumpProgressMessages();

  // The Cancel button: sets cancelRequested, clears initialised and, with
  // close on cancel, closes the window at once. The object stays readable.
  void PressCancel();

  bool cancelRequested() const { return cancelRequested_; }
  bool initialised() const { return initialised_; }
  bool determinate() const { return determinate_; }
  bool closed() const { return surface_ == nullptr; }
  const std::string& text() const { return text_; }
  const std::string& title() const { return title_; }
  int32_t rangeLow() const { return rangeLow_; }
  int32_t rangeHigh() const { return rangeHigh_; }
  int32_t step() const { return step_; }
  bool bindCancel() const { return bindCancel_; }
  bool closeOnCancel() const { return closeOnCancel_; }

  // The indeterminate bar (messages 1024-1027, enable/disable).
  BusyBar& busyBar() { return busyBar_; }
  const BusyBar& busyBar() const { return busyBar_; }

 private:
  void Close();
  void Redraw();

  std::string title_;
  std::string text_;
  int32_t rangeLow_;
  int32_t rangeHigh_;
  int32_t step_;
  bool bindCancel_;
  bool closeOnCancel_;
  bool cancelRequested_ = false;
  bool initialised_ = false;
  bool determinate_ = false;
  BusyBar busyBar_;
  uint32_t lastDrawnStep_ = 0;
  bool lastDrawnEnabled_ = true;
  std::unique_ptr<ProgressSurface> surface_;
};

// Creates and shows a progress window. step 0 gives the busy bar; any other
// step the determinate bar over rangeLow..rangeHigh.
std::unique_ptr<ProgressWindow> OpenProgress(const std::string& title, int32_t rangeLow, int32_t rangeHigh,
                                             int32_t step, WindowHandle owner, bool bindCancel,
                                             bool closeOnCancel);

// The busy bar's window class is registered while the plug-in object lives.
// Registration is counted; the last unregister removes it. Unregistering a
// class that is not registered answers false.
bool RegisterBusyBarClass();
bool UnregisterBusyBarClass();
bool IsBusyBarClassRegistered();

}  // namespace tovak

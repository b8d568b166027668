// The progress window as a modeless dialog: the status line, the determinate
// bar or the busy bar ("gs_nonprogressbar"), and Cancel. The window belongs to
// the thread that opens it; that thread pumps it through PollCancel.
//
// The busy bar animates itself from its own window timer, with the same
// geometry function the other surfaces use; the block layout in a view is
// therefore not needed here.
#pragma once
#include <windows.h>

#include <string>

#include "platform/user_interface.h"

namespace tovak {

class ProgressDialogSurface : public ProgressSurface {
 public:
  // Creates, centres (on the owner, or on the screen without one) and shows
  // the window. Without a window (creation failed) nothing is shown and
  // Cancel is never pressed.
  ProgressDialogSurface(HWND owner, const std::string& title);
  ~ProgressDialogSurface() override;
  ProgressDialogSurface(const ProgressDialogSurface&) = delete;
  ProgressDialogSurface& operator=(const ProgressDialogSurface&) = delete;

  BusyBarLayoutInput BusyBarGeometry() const override;
  void Draw(const ProgressView& view) override;
  bool PollCancel() override;
  void Close() override;

  HWND window() const { return window_; }

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void ShowMode(bool determinate);

  HWND window_ = nullptr;
  std::string title_;
  std::wstring wideTitle_;  // made before the window exists: nothing may throw inside its procedure
  std::string text_;
  int modeShown_ = -1;  // -1 before the first draw, else 1 for the determinate bar
  bool cancelPressed_ = false;
};

}  // namespace tovak

// The user interface of the Windows build: message boxes, the open-file,
// settings and locate dialogs, and the progress window as real windows.
// Every dialog runs on the calling thread; an owner handle is a window.
#pragma once
#include "platform/user_interface.h"

namespace tovak {

class WindowsUserInterface : public UserInterface {
 public:
  void ShowMessage(WindowHandle owner, const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool OpenFileDialog(WindowHandle owner, const OpenFileRequest& request, std::string& chosenPath) override;
  bool RunSettingsDialog(WindowHandle owner, SettingsSelection& selection) override;
  LocateAnswer LocateFile(WindowHandle owner, const LocateRequest& request, std::string& chosenPath) override;
  std::unique_ptr<ProgressSurface> OpenProgressSurface(WindowHandle owner, const std::string& title) override;
};

}  // namespace tovak

// The default user interface: messages on standard error, dialogs asked on the
// controlling terminal, the progress window as one line redrawn in place.
// Without a terminal, or with TOVAK_UI=noninteractive in the environment,
// nothing ever waits: open-file and settings are cancelled, locate is
// skipped, and progress windows draw nothing.
#pragma once
#include <string>

#include "platform/user_interface.h"

namespace tovak {

// Environment variable choosing the behaviour: "terminal" or
// "noninteractive". The terminal implementation is the default where the
// system has no windowed one; elsewhere these two values choose it.
inline constexpr char kUserInterfaceEnvironment[] = "TOVAK_UI";

// Whether the environment chooses the terminal implementation.
bool TerminalUserInterfaceChosen();

class TerminalUserInterface : public UserInterface {
 public:
  TerminalUserInterface();

  void ShowMessage(WindowHandle owner, const std::string& text, const std::string& caption,
                   MessageIcon icon) override;
  bool OpenFileDialog(WindowHandle owner, const OpenFileRequest& request, std::string& chosenPath) override;
  bool RunSettingsDialog(WindowHandle owner, SettingsSelection& selection) override;
  LocateAnswer LocateFile(WindowHandle owner, const LocateRequest& request, std::string& chosenPath) override;
  std::unique_ptr<ProgressSurface> OpenProgressSurface(WindowHandle owner, const std::string& title) override;
  void ShowSummary(WindowHandle owner, const std::string& text, const std::string& caption) override;

 private:
  bool interactive_;  // may ask on the terminal
};

// The text a message is written as: "Caption: text (error)".
std::string FormatTerminalMessage(const std::string& text, const std::string& caption, MessageIcon icon);

}  // namespace tovak

// Until the windowed implementation is in: a user interface that never
// waits. Messages go to standard error, every dialog counts as cancelled
// (locate as skipped), and progress windows draw nothing.
#include <cstdio>

#include "platform/terminal_user_interface.h"
#include "platform/user_interface.h"

namespace tovak {

namespace {

const char* IconKind(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return "error";
    case MessageIcon::Warning:
      return "warning";
    case MessageIcon::Information:
      break;
  }
  return "information";
}

class BlankProgressSurface : public ProgressSurface {
 public:
  BusyBarLayoutInput BusyBarGeometry() const override {
    BusyBarLayoutInput geometry;
    geometry.style = BusyBarStyle::Themed;
    geometry.client = geometry.themedContent = {0, 0, 30, 1};
    geometry.themedBlockWidth = 1;
    return geometry;
  }
  void Draw(const ProgressView&) override {}
  bool PollCancel() override { return false; }
  void Close() override {}
};

class NonBlockingUserInterface : public UserInterface {
 public:
  void ShowMessage(WindowHandle, const std::string& text, const std::string& caption, MessageIcon icon) override {
    std::fprintf(stderr, "%s: %s (%s)\n", caption.c_str(), text.c_str(), IconKind(icon));
  }
  bool OpenFileDialog(WindowHandle, const OpenFileRequest&, std::string&) override { return false; }
  bool RunSettingsDialog(WindowHandle, SettingsSelection&) override { return false; }
  LocateAnswer LocateFile(WindowHandle, const LocateRequest&, std::string&) override { return LocateAnswer::Skip; }
  std::unique_ptr<ProgressSurface> OpenProgressSurface(WindowHandle, const std::string&) override {
    return std::make_unique<BlankProgressSurface>();
  }
};

}  // namespace

std::unique_ptr<UserInterface> MakePlatformUserInterface() {
  // A console program (tovakomf.exe) and the suites that drive it ask for the terminal.
  if (TerminalUserInterfaceChosen()) return std::make_unique<TerminalUserInterface>();
  return std::make_unique<NonBlockingUserInterface>();
}

}  // namespace tovak

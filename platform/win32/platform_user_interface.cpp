// The user interface a Windows build starts with: real windows by default.
// With TOVAK_UI=terminal or TOVAK_UI=noninteractive in the environment (hosts
// driven by scripts, test runs) nothing ever waits: messages go to standard
// error, every dialog counts as cancelled (locate as skipped), and progress
// windows draw nothing.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/user_interface.h"
#include "platform/win32/windows_user_interface.h"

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
  const char* mode = std::getenv("TOVAK_UI");
  if (mode && (std::strcmp(mode, "terminal") == 0 || std::strcmp(mode, "noninteractive") == 0))
    return std::make_unique<NonBlockingUserInterface>();
  return std::make_unique<WindowsUserInterface>();
}

}  // namespace tovak

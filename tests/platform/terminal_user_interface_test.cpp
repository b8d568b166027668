#include "platform/terminal_user_interface.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tovak {
namespace {

bool Same(const SettingsSelection& a, const SettingsSelection& b) {
  return a.fileOption == b.fileOption && a.editResolution == b.editResolution && a.audioFormat == b.audioFormat &&
         a.bitDepth == b.bitDepth && a.omfVersion == b.omfVersion;
}

TEST(TerminalUserInterface, NonInteractiveNeverWaits) {
  const char* saved = std::getenv(kUserInterfaceEnvironment);
  const std::string savedValue = saved ? saved : "";
  setenv(kUserInterfaceEnvironment, "noninteractive", 1);
  TerminalUserInterface terminal;
  if (saved)
    setenv(kUserInterfaceEnvironment, savedValue.c_str(), 1);
  else
    unsetenv(kUserInterfaceEnvironment);

  std::string path = "unchanged";
  EXPECT_FALSE(terminal.OpenFileDialog(nullptr, {"Import OMF File", "", "omf"}, path));
  EXPECT_EQ(path, "unchanged");
  SettingsSelection selection = kInitialSettingsSelection;
  EXPECT_FALSE(terminal.RunSettingsDialog(nullptr, selection));
  EXPECT_TRUE(Same(selection, kInitialSettingsSelection));
  EXPECT_EQ(terminal.LocateFile(nullptr, {"t", "a.wav", "/a.wav", ""}, path), LocateAnswer::Skip);
  auto surface = terminal.OpenProgressSurface(nullptr, "Importing OMF..");
  EXPECT_FALSE(surface->PollCancel());

  EXPECT_EQ(FormatTerminalMessage("OMF Export Complete!", "OMF Export...", MessageIcon::Information),
            "OMF Export...: OMF Export Complete! (information)");
  EXPECT_EQ(FormatTerminalMessage("x", "OMF Import", MessageIcon::Error), "OMF Import: x (error)");
}

}  // namespace
}  // namespace tovak

/*
 * Checks the terminal user interface that an environment variable selects: with the value
 * "noninteractive" every dialog returns at once with its cancel or skip answer and leaves the
 * caller's values alone. It also checks that only the exact values "terminal" and "noninteractive"
 * select it. Each test saves the variable first and writes it back afterwards, so later tests see
 * the same environment; an unset variable is written back as an empty value.
 */
#include "platform/terminal_user_interface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "support/system_calls.h"

namespace tovak {
namespace {

// Compares all five fields, so a cancelled dialog can be shown to have left the caller's selection
// untouched.
bool Same(const SettingsSelection& a, const SettingsSelection& b) {
  return a.fileOption == b.fileOption && a.editResolution == b.editResolution && a.audioFormat == b.audioFormat &&
         a.bitDepth == b.bitDepth && a.omfVersion == b.omfVersion;
}

TEST(TerminalUserInterface, NonInteractiveNeverWaits) {
  const char* saved = std::getenv(kUserInterfaceEnvironment);
  const std::string savedValue = saved ? saved : "";
  TestSetEnvironment(kUserInterfaceEnvironment, "noninteractive");
  TerminalUserInterface terminal;
  // The variable is restored before the object is used, so the test relies on the mode being fixed
  // when the interface is constructed.
  TestSetEnvironment(kUserInterfaceEnvironment, savedValue.c_str());

  std::string path = "unchanged";
  // In noninteractive mode the open dialog returns false and does not write the path.
  EXPECT_FALSE(terminal.OpenFileDialog(nullptr, {"Import OMF File", "", "omf"}, path));
  EXPECT_EQ(path, "unchanged");
  SettingsSelection selection = kInitialSettingsSelection;
  EXPECT_FALSE(terminal.RunSettingsDialog(nullptr, selection));
  EXPECT_TRUE(Same(selection, kInitialSettingsSelection));
  // Locating a file answers Skip, not Found or SkipAll, so an import carries on without the file.
  EXPECT_EQ(terminal.LocateFile(nullptr, {"t", "a.wav", "/a.wav", ""}, path), LocateAnswer::Skip);
  // A progress surface still opens, but it never reports a cancel.
  auto surface = terminal.OpenProgressSurface(nullptr, "Importing OMF..");
  EXPECT_FALSE(surface->PollCancel());

  // Messages become one line: caption, colon, text, then the icon's name in parentheses, e.g. "OMF
  // Import", "x" and Error give "OMF Import: x (error)".
  EXPECT_EQ(FormatTerminalMessage("OMF Export Complete!", "OMF Export...", MessageIcon::Information),
            "OMF Export...: OMF Export Complete! (information)");
  EXPECT_EQ(FormatTerminalMessage("x", "OMF Import", MessageIcon::Error), "OMF Import: x (error)");
}

// Where a system has windows of its own, these two values choose the
// terminal instead; nothing else does.
TEST(TerminalUserInterface, ChosenByTerminalOrNoninteractiveOnly) {
  const char* saved = std::getenv(kUserInterfaceEnvironment);
  const std::string savedValue = saved ? saved : "";
  const std::pair<const char*, bool> cases[] = {
      {"terminal", true}, {"noninteractive", true}, {"", false}, {"Terminal", false}, {"windows", false},
  };
  // Matching is exact and case-sensitive: "Terminal" with a capital letter and the empty string
  // both leave the terminal unchosen.
  for (const auto& [value, chosen] : cases) {
    SCOPED_TRACE(value);
    TestSetEnvironment(kUserInterfaceEnvironment, value);
    EXPECT_EQ(TerminalUserInterfaceChosen(), chosen);
  }
  TestSetEnvironment(kUserInterfaceEnvironment, savedValue.c_str());
}

}  // namespace
}  // namespace tovak

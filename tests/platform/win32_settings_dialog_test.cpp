// The export settings dialog as a real window: its controls, and the
// selection read back after clicks and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user_interface.h"
#include "platform/win32/settings_dialog.h"
#include "win32_window_script.h"

namespace tovak {
namespace {

using test::Click;
using test::FindDescendant;
using test::PressKey;
using test::WindowScript;
using test::WindowText;

// WindowScript finds the dialog by this exact caption among this thread's visible windows, so it
// must match the title the dialog sets.
constexpr char kTitle[] = "OMF Export Settings";

// Compares all five fields; used to show that a cancelled or untouched dialog hands back exactly
// what it was given.
bool Same(const SettingsSelection& a, const SettingsSelection& b) {
  return a.fileOption == b.fileOption && a.editResolution == b.editResolution && a.audioFormat == b.audioFormat &&
         a.bitDepth == b.bitDepth && a.omfVersion == b.omfVersion;
}

// Prints the fields in the same order as the brace lists of kClickCases, so a failure reads like
// an expected tuple such as 0,1,1,0,0.
std::string Show(const SettingsSelection& s) {
  return std::to_string(s.fileOption) + "," + std::to_string(s.editResolution) + "," + std::to_string(s.audioFormat) +
         "," + std::to_string(s.bitDepth) + "," + std::to_string(s.omfVersion);
}

// The controls as the dialog must lay them out, in dialog units; radio
// buttons are placed by their top-left corner only.
struct ControlPlace {
  int id;
  const char* text;
  int left, top, width, height;
};

// A width of 0 marks a radio button whose size goes unchecked; ids 1 and 2 are the OK and Cancel
// buttons.
constexpr ControlPlace kControls[] = {
    {215, "File Options", 19, 10, 173, 41},
    {208, "Single OMF file with embedded media", 28, 35, 0, 0},
    {207, "OMF composition file with external media files", 28, 23, 0, 0},
    {216, "Edit Resolution", 19, 57, 80, 47},
    {209, "Audio Sample", 29, 72, 0, 0},
    {210, "Video Frame", 29, 83, 0, 0},
    {217, "Audio Format", 103, 57, 68, 47},
    {211, "WAVE", 121, 72, 0, 0},
    {212, "AIFF", 121, 83, 0, 0},
    {218, "Audio Bit-Depth", 176, 57, 76, 47},
    {213, "16-bit", 184, 78, 0, 0},
    {214, "24-bit", 184, 89, 0, 0},
    {219, "Keep at original", 184, 68, 0, 0},
    {3000, "OMF v1", 204, 23, 0, 0},
    {3001, "OMF v2", 204, 35, 0, 0},
    {1, "OK", 84, 114, 50, 14},
    {2, "Cancel", 139, 114, 50, 14},
};

TEST(Win32SettingsDialog, ShowsItsControlsInPlaceWithTheInitialSelection) {
  bool checked = false;
  SettingsSelection selection = kInitialSettingsSelection;
  bool result = true;
  {
    // The script exists before the modal call, so its timer runs this step from inside the
    // dialog's own loop; the step ends with Cancel so the call returns.
    WindowScript script(kTitle, {[&](HWND dialog) {
                          checked = true;
                          EXPECT_EQ(WindowText(dialog), kTitle);
                          for (const ControlPlace& place : kControls) {
                            SCOPED_TRACE(place.text);
                            HWND control = GetDlgItem(dialog, place.id);
                            // A failed ASSERT leaves only this lambda, so Cancel is never clicked;
                            // the script then closes the dialog itself and forcedClose() reports
                            // it.
                            ASSERT_NE(control, nullptr);
                            EXPECT_EQ(WindowText(control), place.text);
                            // The dialog maps the place and the size each on its own.
                            RECT expected{place.left, place.top, place.width, place.height};
                            // The size is mapped as a size and the corners are added afterwards:
                            // for File Options, right becomes mapped 19 plus mapped 173.
                            MapDialogRect(dialog, &expected);
                            expected.right += expected.left;
                            expected.bottom += expected.top;
                            RECT actual{};
                            GetWindowRect(control, &actual);
                            // The two points of the rectangle go from screen to dialog client
                            // coordinates, the same origin MapDialogRect uses.
                            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
                            EXPECT_EQ(actual.left, expected.left);
                            EXPECT_EQ(actual.top, expected.top);
                            if (place.width > 0) {
                              EXPECT_EQ(actual.right, expected.right);
                              EXPECT_EQ(actual.bottom, expected.bottom);
                            }
                          }
                          // The group box of the file type carries no id of its own.
                          bool fileTypeBox = false;
                          // Walks direct children only, matching by text because the box has no id
                          // to look up.
                          for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                            if (WindowText(child) == "File Type") fileTypeBox = true;
                          EXPECT_TRUE(fileTypeBox);
                          // Initial selection: external media, audio sample, WAVE, keep, OMF v2.
                          for (int id : {207, 209, 211, 219, 3001})
                            EXPECT_EQ(IsDlgButtonChecked(dialog, id), UINT{BST_CHECKED}) << id;
                          for (int id : {208, 210, 212, 213, 214, 3000})
                            EXPECT_EQ(IsDlgButtonChecked(dialog, id), UINT{BST_UNCHECKED}) << id;
                          Click(GetDlgItem(dialog, IDCANCEL));
                        }});
    // Cancel makes the call answer false and leave the selection as it was passed in.
    result = RunSettingsDialogWindow(nullptr, selection);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.forcedClose());
  }
  EXPECT_TRUE(checked);
  EXPECT_FALSE(result);
  EXPECT_TRUE(Same(selection, kInitialSettingsSelection)) << Show(selection);
}

enum class Finish { OkButton, EnterKey, CancelButton, EscapeKey, CloseBox };

// One scripted session: the selection the dialog opens with, the radio clicks, how it is closed,
// and what the caller must see.
struct ClickCase {
  const char* name;
  SettingsSelection openedWith;
  // Example: clicks 213, 219, 214 in the bit-depth group leave 214, bit depth 1, so the case
  // expects {1, 0, 0, 1, 1}.
  std::vector<int> clicks;  // radio buttons clicked, in order
  Finish finish;
  bool confirmed;
  // In the cancelling cases this equals openedWith, since nothing clicked may reach the caller.
  SettingsSelection expected;  // what the caller holds afterwards
};

// Indexes count in creation order: 208 is file option 0 although it stands
// below 207; 219 "Keep at original" is bit depth 2 although it stands on top.
const ClickCase kClickCases[] = {
    {"every group changed, OK",
     kInitialSettingsSelection,
     {208, 210, 212, 213, 3000},
     Finish::OkButton,
     true,
     {0, 1, 1, 0, 0}},
    {"24-bit, Enter", kInitialSettingsSelection, {214}, Finish::EnterKey, true, {1, 0, 0, 1, 1}},
    {"the later click in a group wins",
     kInitialSettingsSelection,
     {213, 219, 214, 207},
     Finish::OkButton,
     true,
     {1, 0, 0, 1, 1}},
    {"nothing clicked keeps what it opened with", {0, 1, 1, 0, 0}, {}, Finish::OkButton, true, {0, 1, 1, 0, 0}},
    {"clicks then Cancel",
     kInitialSettingsSelection,
     {208, 212},
     Finish::CancelButton,
     false,
     kInitialSettingsSelection},
    {"clicks then Esc", kInitialSettingsSelection, {212, 3000}, Finish::EscapeKey, false, kInitialSettingsSelection},
    {"clicks then the close box", kInitialSettingsSelection, {210}, Finish::CloseBox, false, kInitialSettingsSelection},
};

TEST(Win32SettingsDialog, ReadsBackTheSelectionAfterClicksAndKeys) {
  for (const ClickCase& c : kClickCases) {
    SCOPED_TRACE(c.name);
    SettingsSelection selection = c.openedWith;
    bool result = !c.confirmed;
    std::vector<WindowScript::Step> steps;
    // Each click is its own step, one per timer tick, so it is handled before the next one is
    // sent.
    for (int id : c.clicks) steps.push_back([id](HWND dialog) { Click(GetDlgItem(dialog, id)); });
    // Taking c by reference is enough because the step runs inside RunSettingsDialogWindow, while
    // c is still alive.
    steps.push_back([&c](HWND dialog) {
      switch (c.finish) {
        case Finish::OkButton:
          Click(GetDlgItem(dialog, IDOK));
          break;
        case Finish::EnterKey:
          // The key goes to the WAVE radio button, not to a push button; the case expects Enter
          // still to confirm, as OK does.
          PressKey(GetDlgItem(dialog, 211), VK_RETURN);
          break;
        case Finish::CancelButton:
          Click(GetDlgItem(dialog, IDCANCEL));
          break;
        case Finish::EscapeKey:
          PressKey(GetDlgItem(dialog, 211), VK_ESCAPE);
          break;
        case Finish::CloseBox:
          // The same command the title bar's close box sends; the case expects it to count as a
          // cancel.
          PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
          break;
      }
    });
    // Built anew for each case; leaving the loop body destroys it, which also closes a window left
    // open so that the next case starts clean.
    WindowScript script(kTitle, std::move(steps));
    result = RunSettingsDialogWindow(nullptr, selection);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.forcedClose());
    // A wrong return value with the right fields would show that the dialog confirmed or cancelled
    // the wrong way.
    EXPECT_EQ(result, c.confirmed);
    EXPECT_TRUE(Same(selection, c.expected)) << Show(selection);
  }
}

// The arrow keys move within a group, in creation order, and select as they
// move: from "Keep at original" (the last of its group) Down wraps to "16-bit".
TEST(Win32SettingsDialog, ArrowKeysSelectWithinAGroup) {
  SettingsSelection selection = kInitialSettingsSelection;
  WindowScript script(kTitle, {[](HWND dialog) {
                                 // The key is posted, so the dialog handles it only after this
                                 // step, and the check follows at the next tick.
                                 PressKey(GetDlgItem(dialog, 219), VK_DOWN);
                               },
                               [](HWND dialog) {
                                 EXPECT_EQ(IsDlgButtonChecked(dialog, 213), UINT{BST_CHECKED});
                                 EXPECT_EQ(IsDlgButtonChecked(dialog, 219), UINT{BST_UNCHECKED});
                                 Click(GetDlgItem(dialog, IDOK));
                               }});
  EXPECT_TRUE(RunSettingsDialogWindow(nullptr, selection));
  EXPECT_TRUE(script.finished());
  // Bit depth 0 is 16-bit (213), reached by wrapping from Keep at original.
  EXPECT_EQ(selection.bitDepth, 0);
  // Another group keeps its initial value, so the arrow key stayed within its own group.
  EXPECT_EQ(selection.fileOption, 1);
}

}  // namespace
}  // namespace tovak

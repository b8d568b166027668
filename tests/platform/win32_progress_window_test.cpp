// The progress window as a real window: its controls and texts, the busy bar
// moving while the window is pumped, and Cancel by click and by key.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/progress_window.h"
#include "platform/user_interface.h"
#include "platform/win32/windows_user_interface.h"
#include "win32_window_script.h"

namespace tovak {
namespace {

using test::FindThreadWindow;
using test::Wide;
using test::WindowText;

// Each test runs with a WindowsUserInterface installed, so the progress windows it opens are real
// windows of this thread; TearDown puts the previous interface back.
class Win32ProgressWindow : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetUserInterface(std::make_unique<WindowsUserInterface>()); }
  void TearDown() override { SetUserInterface(std::move(previous_)); }

 private:
  // Whatever SetUserInterface returned in SetUp, held until TearDown hands it back.
  std::unique_ptr<UserInterface> previous_;
};

// A control's expected place in dialog units, turned into pixels with MapDialogRect before it is
// compared.
struct ControlPlace {
  int id;
  int left, top, width, height;
};

TEST_F(Win32ProgressWindow, BusyWindowShowsTitleStatusAndTheBusyBar) {
  // With the range 0 to 0 the window is expected to show the busy bar (3003) and hide the range
  // bar (1132).
  auto progress = OpenProgress("Importing OMF..", 0, 0, 0, nullptr, true, false);
  HWND window = FindThreadWindow(L"Importing OMF..");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));

  const std::string status = "Reading \xe2\x80\x9eSzene 1 \xe2\x80\x93 Ton \xc3\xa4\xe2\x80\x9c";
  progress->SetProgressText(status);
  // The status holds characters outside any single-byte code page, so reading back the same UTF-8
  // shows the text passed through unchanged.
  EXPECT_EQ(WindowText(GetDlgItem(window, 1133)), status);
  EXPECT_EQ(WindowText(GetDlgItem(window, 476)), "Cancel");
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 3003)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 1132)));
  wchar_t className[64] = {};
  GetClassNameW(GetDlgItem(window, 3003), className, 64);
  EXPECT_STREQ(className, L"gs_nonprogressbar");

  // Controls 1132 and 3003 share one place, {8, 25, 205, 12}: the two bars overlap, and only one
  // of them is visible at a time.
  const ControlPlace places[] = {
      {1133, 8, 9, 205, 8}, {1132, 8, 25, 205, 12}, {3003, 8, 25, 205, 12}, {476, 79, 44, 60, 15}};
  for (const ControlPlace& place : places) {
    SCOPED_TRACE(place.id);
    // Right and bottom hold width and height here, so after MapDialogRect they are the pixel width
    // and height to compare with the actual differences.
    RECT expected{place.left, place.top, place.width, place.height};
    MapDialogRect(window, &expected);
    RECT actual{};
    GetWindowRect(GetDlgItem(window, place.id), &actual);
    // A null source maps from screen to the window's client coordinates; the count 2 converts both
    // corners of the rectangle.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right - actual.left, expected.right);
    EXPECT_EQ(actual.bottom - actual.top, expected.bottom);
  }
  // 221 by 65 dialog units of client area.
  RECT size{0, 0, 221, 65};
  MapDialogRect(window, &size);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);

  // Destroying the progress object must destroy its window too.
  progress.reset();
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(Win32ProgressWindow, DeterminateWindowShowsTheRangeInsteadOfTheBusyBar) {
  // The range 0 to 100 selects the range bar 1132, which must report that range and start at
  // position 0.
  auto progress = OpenProgress("Exporting OMF..", 0, 100, 1, nullptr, true, true);
  HWND window = FindThreadWindow(L"Exporting OMF..");
  ASSERT_NE(window, nullptr);
  HWND bar = GetDlgItem(window, 1132);
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 3003)));
  PBRANGE range{};
  SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 100);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
}

// What the busy bar shows, as the colours of its middle row.
std::vector<COLORREF> BarRow(HWND bar) {
  // Paints the bar into a memory bitmap through WM_PRINTCLIENT and reads its middle row, so
  // pictures can be compared without reading the screen.
  RECT client{};
  GetClientRect(bar, &client);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  std::vector<COLORREF> row;
  for (int x = 0; x < client.right; ++x) row.push_back(GetPixel(dc, x, client.bottom / 2));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return row;
}

TEST_F(Win32ProgressWindow, BusyBarMovesWhileTheWindowIsPumped) {
  auto progress = OpenProgress("Importing OMF..", 0, 0, 0, nullptr, true, false);
  HWND window = FindThreadWindow(L"Importing OMF..");
  ASSERT_NE(window, nullptr);
  HWND bar = GetDlgItem(window, 3003);
  // The set keeps each distinct row once; four entries need the bar to change at least three
  // times, with up to 300 rounds of 10 ms for that to happen.
  std::set<std::vector<COLORREF>> pictures;
  for (int round = 0; round < 300 && pictures.size() < 4; ++round) {
    progress->PumpProgressMessages();
    pictures.insert(BarRow(bar));
    Sleep(10);
  }
  EXPECT_GE(pictures.size(), 4u);
  // Pumping messages alone must not count as a cancel.
  EXPECT_FALSE(progress->cancelRequested());
}

enum class Press { CancelClick, EscapeKey };

TEST_F(Win32ProgressWindow, CancelSetsTheFlagAndClosesOnlyWhenAsked) {
  struct {
    const char* name;
    Press press;
    bool closeOnCancel;
  } const cases[] = {
      {"click, close on cancel", Press::CancelClick, true},
      {"click, stay open", Press::CancelClick, false},
      {"Esc, close on cancel", Press::EscapeKey, true},
      {"Esc, stay open", Press::EscapeKey, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto progress = OpenProgress("Exporting OMF..", 0, 0, 0, nullptr, true, c.closeOnCancel);
    HWND window = FindThreadWindow(L"Exporting OMF..");
    ASSERT_NE(window, nullptr);
    progress->PumpProgressMessages();
    EXPECT_FALSE(progress->cancelRequested());
    HWND cancel = GetDlgItem(window, 476);
    if (c.press == Press::CancelClick) {
      // Posted rather than sent, so the click or key takes effect only when PumpProgressMessages
      // dispatches it; the loop below allows up to 50 rounds.
      PostMessageW(cancel, BM_CLICK, 0, 0);
    } else {
      SetFocus(cancel);
      // The key goes to the focused Cancel button; lParam 1 is a repeat count of one.
      PostMessageW(cancel, WM_KEYDOWN, VK_ESCAPE, 1);
    }
    for (int i = 0; i < 50 && !progress->cancelRequested(); ++i) {
      progress->PumpProgressMessages();
      Sleep(10);
    }
    EXPECT_TRUE(progress->cancelRequested());
    // After a cancel, initialised() is false in every case, while closed() and the window's
    // survival follow closeOnCancel.
    EXPECT_FALSE(progress->initialised());
    EXPECT_EQ(progress->closed(), c.closeOnCancel);
    EXPECT_EQ(IsWindow(window) != FALSE, !c.closeOnCancel);
    // Resetting destroys the window even in the cases where it stayed open after the cancel.
    progress.reset();
    EXPECT_FALSE(IsWindow(window));
  }
}

}  // namespace
}  // namespace tovak

// The open-file and locate dialogs and the message box as real windows,
// driven from a timer of the calling thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <commdlg.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/user_interface.h"
#include "platform/win32/file_dialogs.h"
#include "platform/win32/windows_user_interface.h"
#include "win32_window_script.h"

namespace tovak {
namespace {

using test::Click;
using test::FindDescendant;
using test::PressKey;
using test::Wide;
using test::WindowScript;
using test::WindowText;

// A name no code page but UTF-8 holds.
const std::string kMediaName = "Szene 1 \xe2\x80\x93 Ton \xc3\xa4.wav";

// The parts of a filter as the dialog reads them: up to the first empty one.
std::vector<std::string> FilterParts(const std::wstring& filter) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at < filter.size() && filter[at] != L'\0') {
    const size_t end = filter.find(L'\0', at);
    if (end == std::wstring::npos) return {"<not terminated>"};
    char buffer[256] = {};
    WideCharToMultiByte(CP_UTF8, 0, filter.c_str() + at, static_cast<int>(end - at), buffer, 255, nullptr, nullptr);
    parts.push_back(buffer);
    at = end + 1;
  }
  if (at >= filter.size()) return {"<no closing null>"};
  return parts;
}

TEST(Win32FileDialogs, FilterTextBecomesNullSeparatedParts) {
  struct {
    const char* text;
    std::vector<std::string> parts;
  } const cases[] = {
      {"OMF Files (*.omf)|*.omf|All Files (*.*)|*.*||", {"OMF Files (*.omf)", "*.omf", "All Files (*.*)", "*.*"}},
      {"All Files (*.*)|*.*||", {"All Files (*.*)", "*.*"}},
      {"WAV Files (*.wav)|*.wav", {"WAV Files (*.wav)", "*.wav"}},
  };
  for (const auto& c : cases) EXPECT_EQ(FilterParts(DialogFilter(c.text)), c.parts) << c.text;
  EXPECT_TRUE(DialogFilter("").empty());
}

// A folder of its own with one file in it, removed afterwards.
class MediaFolder {
 public:
  MediaFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"tovak-win32-dialogs-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder_.c_str(), nullptr);
  }
  ~MediaFolder() {
    for (const std::wstring& file : files_) DeleteFileW(file.c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  // The full path of a new empty file, in UTF-8.
  std::string Add(const std::string& name) {
    const std::wstring path = folder_ + L"\\" + Wide(name);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
    files_.push_back(path);
    char buffer[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, buffer, 1023, nullptr, nullptr);
    return buffer;
  }

 private:
  std::wstring folder_;
  std::vector<std::wstring> files_;
};

// Types a path into the dialog's file-name box and presses its OK button.
void ChooseFile(HWND dialog, const std::string& path) {
  // The file-name box is a combo box or an edit field, by system version.
  for (int id : {0x47c, 0x480}) {
    if (HWND box = GetDlgItem(dialog, id)) SetWindowTextW(box, Wide(path).c_str());
  }
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

TEST(Win32FileDialogs, OpenFileDialogGivesTheChosenPathOrCancel) {
  MediaFolder folder;
  const std::string omf = folder.Add("Szene 1 \xe2\x80\x93 Mix.omf");
  const OpenFileRequest request{"Import OMF File", "OMF Files (*.omf)|*.omf|All Files (*.*)|*.*||", "omf"};
  {
    std::string chosen;
    WindowScript script(request.title, {[&](HWND dialog) { ChooseFile(dialog, omf); }});
    EXPECT_TRUE(ShowOpenFileDialog(nullptr, request, chosen));
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.forcedClose());
    EXPECT_EQ(chosen, omf);
  }
  {
    std::string chosen = "unchanged";
    WindowScript script(request.title, {[](HWND dialog) { Click(GetDlgItem(dialog, IDCANCEL)); }});
    EXPECT_FALSE(ShowOpenFileDialog(nullptr, request, chosen));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(chosen, "unchanged");
  }
}

LocateRequest MediaRequest(const std::string& name) {
  LocateRequest request;
  request.expectedName = name;
  request.title = "Locate Audio File : \"" + name + "\"";
  request.missingPath = "D:\\Audio\\Proj\\" + name;
  request.filter = "WAV Files (*.wav)|*.wav|All Files (*.*)|*.*||";
  return request;
}

HWND SkipButton(HWND dialog) { return FindDescendant(dialog, 2032); }

// Skip, Skip with Ctrl held, Cancel and Esc each close the dialog; Ctrl is
// read as the button is clicked.
TEST(Win32LocateDialog, SkipSkipAllAndCancel) {
  enum class How { Skip, SkipWithCtrl, Cancel, Escape };
  struct {
    const char* name;
    How how;
    LocateAnswer answer;
  } const cases[] = {
      {"Skip", How::Skip, LocateAnswer::Skip},
      {"Skip with Ctrl", How::SkipWithCtrl, LocateAnswer::SkipAll},
      {"Cancel", How::Cancel, LocateAnswer::Cancel},
      {"Esc", How::Escape, LocateAnswer::Cancel},
  };
  const LocateRequest request = MediaRequest(kMediaName);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string chosen = "unchanged";
    WindowScript script(request.title, {[&](HWND dialog) {
                          switch (c.how) {
                            case How::Skip:
                              Click(SkipButton(dialog));
                              break;
                            case How::SkipWithCtrl: {
                              BYTE keys[256] = {};
                              GetKeyboardState(keys);
                              keys[VK_CONTROL] = 0x80;
                              SetKeyboardState(keys);
                              Click(SkipButton(dialog));
                              keys[VK_CONTROL] = 0;
                              SetKeyboardState(keys);
                              break;
                            }
                            case How::Cancel:
                              Click(GetDlgItem(dialog, IDCANCEL));
                              break;
                            case How::Escape:
                              PressKey(GetDlgItem(dialog, IDCANCEL), VK_ESCAPE);
                              break;
                          }
                        }});
    EXPECT_EQ(ShowLocateDialog(nullptr, request, chosen), c.answer);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.forcedClose());
    EXPECT_EQ(chosen, "unchanged");
  }
}

// A file of another name, or of the right name in another case, shows the
// dialog again; the right name is taken.
TEST(Win32LocateDialog, TakesOnlyAFileOfTheExpectedName) {
  MediaFolder folder;
  const std::string wrong = folder.Add("other.wav");
  const std::string otherCase = folder.Add("SZENE 1 \xe2\x80\x93 TON \xc3\x84.wav");
  const std::string right = folder.Add(kMediaName);
  const LocateRequest request = MediaRequest(kMediaName);
  std::string chosen;
  std::vector<std::string> shownNames;
  auto pick = [&](const std::string& path) {
    return [&, path](HWND dialog) {
      for (int id : {0x47c, 0x480})
        if (HWND box = GetDlgItem(dialog, id)) shownNames.push_back(WindowText(box));
      ChooseFile(dialog, path);
    };
  };
  WindowScript script(request.title, {pick(wrong), pick(otherCase), pick(right)});
  EXPECT_EQ(ShowLocateDialog(nullptr, request, chosen), LocateAnswer::Found);
  EXPECT_TRUE(script.finished());
  EXPECT_FALSE(script.forcedClose());
  EXPECT_EQ(chosen, right);
  // Each round opens with the expected name in the file-name box.
  ASSERT_EQ(shownNames.size(), 3u);
  for (const std::string& name : shownNames) EXPECT_EQ(name, kMediaName);
}

// A stored name may hold characters the dialog reads as a pattern ("*",
// "?"); the dialog opens with the expected name, in which they are
// underscores, so the box names the file that will be accepted.
TEST(Win32LocateDialog, OpensWithTheExpectedNameNotTheStoredPattern) {
  LocateRequest request = MediaRequest("Take_1_.wav");
  request.missingPath = "D:\\Audio\\Take*1?.wav";
  std::string shown;
  std::string chosen;
  WindowScript script(request.title, {[&](HWND dialog) {
                        for (int id : {0x47c, 0x480})
                          if (HWND box = GetDlgItem(dialog, id)) shown = WindowText(box);
                        Click(SkipButton(dialog));
                      }});
  EXPECT_EQ(ShowLocateDialog(nullptr, request, chosen), LocateAnswer::Skip);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(shown, "Take_1_.wav");
}

TEST(Win32LocateDialog, OkReadsSelectAndSkipHasItsSize) {
  const LocateRequest request = MediaRequest("a.wav");
  std::string chosen;
  WindowScript script(request.title, {[](HWND dialog) {
                        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDOK)), "Select");
                        HWND skip = SkipButton(dialog);
                        ASSERT_NE(skip, nullptr);
                        EXPECT_EQ(WindowText(skip), "Skip");
                        EXPECT_TRUE(IsWindowVisible(skip));
                        RECT select{}, skipRect{};
                        GetWindowRect(GetDlgItem(dialog, IDOK), &select);
                        GetWindowRect(skip, &skipRect);
                        EXPECT_EQ(skipRect.right - skipRect.left, select.right - select.left);
                        EXPECT_EQ(skipRect.bottom - skipRect.top, select.bottom - select.top);
                        Click(skip);
                      }});
  EXPECT_EQ(ShowLocateDialog(nullptr, request, chosen), LocateAnswer::Skip);
  EXPECT_TRUE(script.finished());
}

// The message box shows the text and caption as given, in any script, with
// the icon of its kind.
TEST(Win32MessageBox, ShowsTextCaptionAndIcon) {
  struct {
    MessageIcon icon;
    LPCTSTR systemIcon;
  } const cases[] = {{MessageIcon::Information, IDI_INFORMATION},
                     {MessageIcon::Warning, IDI_WARNING},
                     {MessageIcon::Error, IDI_ERROR}};
  const std::string text = "Error writing OMF file: \n[" + kMediaName + "]";
  const std::string caption = "OMF Export Error...";
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.icon));
    bool sawText = false;
    HICON shownIcon = nullptr;
    WindowScript script(caption, {[&](HWND box) {
                          for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                            if (WindowText(child) == text) sawText = true;
                            const LRESULT icon = SendMessageW(child, STM_GETICON, 0, 0);
                            if (icon) shownIcon = reinterpret_cast<HICON>(icon);
                          }
                          PressKey(FindDescendant(box, IDOK), VK_RETURN);
                        }});
    WindowsUserInterface ui;
    ui.ShowMessage(nullptr, text, caption, c.icon);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.forcedClose());
    EXPECT_TRUE(sawText);
    EXPECT_EQ(shownIcon, LoadIcon(nullptr, c.systemIcon));
  }
}

}  // namespace
}  // namespace tovak

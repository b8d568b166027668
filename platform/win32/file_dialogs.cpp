#include "platform/win32/file_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/win32/dialog_resources.h"
#include "platform/win32/module_instance.h"
#include "platform/win32/wide_text.h"

namespace tovak {

namespace {

// Room for the chosen path: long enough for any path the system can name.
constexpr size_t kPathRoom = 32768;

// Where the Skip button goes, from the bottom-right corner of the dialog's
// client area, in pixels.
constexpr int kSkipFromRight = 81;
constexpr int kSkipFromBottom = 41;

struct LocateState {
  LocateAnswer skipped = LocateAnswer::Cancel;  // Skip or SkipAll once Skip was pressed
};

// The OK button reads "Select" and Skip stands beside it, with its size.
void ArrangeLocateDialog(HWND panel) {
  HWND dialog = GetParent(panel);
  HWND skip = GetDlgItem(panel, TOVAK_LOCATE_SKIP);
  if (!dialog || !skip) return;
  SendMessageW(dialog, CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>(L"Select"));
  RECT client{};
  GetClientRect(dialog, &client);
  RECT select{};
  HWND selectButton = GetDlgItem(dialog, IDOK);
  if (!selectButton || !GetWindowRect(selectButton, &select)) return;
  POINT place{client.right - kSkipFromRight, client.bottom - kSkipFromBottom};
  MapWindowPoints(dialog, panel, &place, 1);
  SetWindowPos(skip, nullptr, place.x, place.y, select.right - select.left, select.bottom - select.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT_PTR CALLBACK LocateHook(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* dialog = reinterpret_cast<const OPENFILENAMEW*>(lParam);
      SetWindowLongPtrW(panel, GWLP_USERDATA, static_cast<LONG_PTR>(dialog->lCustData));
      return TRUE;
    }
    case WM_NOTIFY:
      ArrangeLocateDialog(panel);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == TOVAK_LOCATE_SKIP && HIWORD(wParam) == BN_CLICKED) {
        auto* state = reinterpret_cast<LocateState*>(GetWindowLongPtrW(panel, GWLP_USERDATA));
        if (state) state->skipped = GetKeyState(VK_CONTROL) < 0 ? LocateAnswer::SkipAll : LocateAnswer::Skip;
        // Closes the dialog as cancelled; the state says it was a skip.
        PostMessageW(GetParent(panel), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
      }
      return 0;
    default:
      return 0;
  }
}

std::vector<wchar_t> PathBuffer(const std::string& initial) {
  std::vector<wchar_t> buffer(kPathRoom, L'\0');
  const std::wstring wide = WideFromUtf8(initial);
  std::copy_n(wide.begin(), std::min(wide.size(), kPathRoom - 1), buffer.begin());
  return buffer;
}

}  // namespace

std::wstring DialogFilter(const std::string& filter) {
  std::wstring wide = WideFromUtf8(filter);
  std::replace(wide.begin(), wide.end(), L'|', L'\0');
  // The list ends with two null characters, whether or not the text ended
  // with "||".
  if (!wide.empty()) wide.append(2, L'\0');
  return wide;
}

bool ShowOpenFileDialog(HWND owner, const OpenFileRequest& request, std::string& chosenPath) {
  const std::wstring filter = DialogFilter(request.filter);
  const std::wstring title = WideFromUtf8(request.title);
  const std::wstring extension = WideFromUtf8(request.defaultExtension);
  std::vector<wchar_t> path = PathBuffer({});
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_DONTADDTORECENT;
  if (!GetOpenFileNameW(&dialog)) return false;
  chosenPath = Utf8FromWide(path.data());
  return true;
}

LocateAnswer ShowLocateDialog(HWND owner, const LocateRequest& request, std::string& chosenPath) {
  const std::wstring filter = DialogFilter(request.filter);
  const std::wstring title = WideFromUtf8(request.title);
  for (;;) {
    LocateState state;
    // The expected name, not the name as stored: that one may hold
    // characters the dialog would read as a pattern.
    std::vector<wchar_t> path = PathBuffer(request.expectedName);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.hInstance = ThisModule();
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = L"WAV";
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    dialog.lpfnHook = LocateHook;
    dialog.lpTemplateName = MAKEINTRESOURCEW(TOVAK_DIALOG_LOCATE_PANEL);
    dialog.lCustData = reinterpret_cast<LPARAM>(&state);
    if (!GetOpenFileNameW(&dialog)) return state.skipped;
    const std::string chosen = Utf8FromWide(path.data());
    if (LocateChoiceAccepted(request, chosen)) {
      chosenPath = chosen;
      return LocateAnswer::Found;
    }
  }
}

}  // namespace tovak

#include "platform/win32/progress_dialog.h"

#include <commctrl.h>

#include <mutex>

#include "platform/win32/busy_bar_window.h"
#include "platform/win32/centre_window.h"
#include "platform/win32/dialog_resources.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/module_instance.h"
#include "platform/win32/wide_text.h"

namespace tovak {

namespace {

// The determinate bar is a common control; its class exists once the
// common-controls library has registered it. The library is loaded by name so
// that nothing else in the module depends on it.
void RegisterProgressBarClass() {
  static std::once_flag done;
  std::call_once(done, [] {
    HMODULE library = LoadLibraryW(L"comctl32.dll");
    if (!library) return;
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    auto init =
        reinterpret_cast<InitFunction>(reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    if (init) init(&classes);
  });
}

}  // namespace

ProgressDialogSurface::ProgressDialogSurface(HWND owner, const std::string& title)
    : title_(title), wideTitle_(WideFromUtf8(title)) {
  RegisterProgressBarClass();
  window_ = CreateDialogParamW(ThisModule(), MAKEINTRESOURCEW(TOVAK_DIALOG_PROGRESS), owner, Procedure,
                               reinterpret_cast<LPARAM>(this));
  if (!window_) return;
  ShowWindow(window_, SW_SHOW);
  // Painted now with its controls (the Cancel button among them): the
  // converter may work a while before it pumps messages.
  RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

ProgressDialogSurface::~ProgressDialogSurface() { Close(); }

INT_PTR CALLBACK ProgressDialogSurface::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Placed and titled before the dialog manager first shows it.
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    const auto* opening = reinterpret_cast<const ProgressDialogSurface*>(lParam);
    CentreWindow(window, GetWindow(window, GW_OWNER));
    SetWindowTextW(window, opening->wideTitle_.c_str());
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
  }
  auto* surface = reinterpret_cast<ProgressDialogSurface*>(GetWindowLongPtrW(window, DWLP_USER));
  if (!surface) return FALSE;
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    // The Cancel button, the Esc key and the close command all cancel; the
    // window itself stays until its owner closes it.
    const int id = LOWORD(wParam);
    if (id == TOVAK_PROGRESS_CANCEL || id == IDCANCEL) {
      surface->cancelPressed_ = true;
      return TRUE;
    }
  }
  return FALSE;
}

BusyBarLayoutInput ProgressDialogSurface::BusyBarGeometry() const {
  HWND bar = window_ ? GetDlgItem(window_, TOVAK_PROGRESS_BUSY_BAR) : nullptr;
  if (bar) return MeasureBusyBarWindow(bar);
  return {};
}

void ProgressDialogSurface::ShowMode(bool determinate) {
  const int mode = determinate ? 1 : 0;
  if (mode == modeShown_) return;
  modeShown_ = mode;
  ShowWindow(GetDlgItem(window_, TOVAK_PROGRESS_BUSY_BAR), determinate ? SW_HIDE : SW_SHOW);
  ShowWindow(GetDlgItem(window_, TOVAK_PROGRESS_BAR), determinate ? SW_SHOW : SW_HIDE);
}

void ProgressDialogSurface::Draw(const ProgressView& view) {
  if (!window_) return;
  if (view.title != title_) {
    title_ = view.title;
    SetWindowTextW(window_, WideFromUtf8(title_).c_str());
  }
  if (view.text != text_) {
    text_ = view.text;
    HWND line = GetDlgItem(window_, TOVAK_PROGRESS_TEXT);
    SetWindowTextW(line, WideFromUtf8(text_).c_str());
    // Shown at once: the converter may not pump again for a while.
    UpdateWindow(line);
  }
  ShowMode(view.determinate);
  if (view.determinate) {
    HWND bar = GetDlgItem(window_, TOVAK_PROGRESS_BAR);
    SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(view.rangeLow), static_cast<LPARAM>(view.rangeHigh));
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(view.position), 0);
  }
}

bool ProgressDialogSurface::PollCancel() {
  if (!window_) return false;
  PumpWindowMessages(window_);
  const bool pressed = cancelPressed_;
  cancelPressed_ = false;
  return pressed;
}

void ProgressDialogSurface::Close() {
  if (!window_) return;
  DestroyWindow(window_);
  window_ = nullptr;
}

}  // namespace tovak

// The console through CONIN$ and CONOUT$: the console of the process even
// when its standard streams are redirected, and none when it has no console.
#include <windows.h>

#include "platform/terminal_access.h"
#include "platform/win32/wide_text.h"

namespace tovak {

namespace {

// A console handle, or null when there is no console to open.
HANDLE OpenConsole(const wchar_t* name) {
  // Read and write access are both asked for: the mode query below needs read access, and console
  // output needs write access.
  HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, so anything else that opened under the name
  // is closed and rejected.
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) return handle;
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return nullptr;
}

}  // namespace

// Either handle is null when that side of the console could not be opened.
struct TerminalConversation::State {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
};

TerminalConversation::TerminalConversation() : state_(std::make_unique<State>()) {
  state_->input = OpenConsole(L"CONIN$");
  state_->output = OpenConsole(L"CONOUT$");
}

TerminalConversation::~TerminalConversation() {
  if (state_->input) CloseHandle(state_->input);
  if (state_->output) CloseHandle(state_->output);
}

// Both sides are needed; Say and ReadLine do nothing with either one missing.
bool TerminalConversation::open() const { return state_->input && state_->output; }

void TerminalConversation::Say(const std::string& text) {
  if (!open()) return;
  const std::wstring wide = WideFromUtf8(text);
  DWORD written = 0;
  // A partial write is not retried and its count is not checked.
  WriteConsoleW(state_->output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

bool TerminalConversation::ReadLine(std::string& line) {
  line.clear();
  if (!open()) return false;
  // A progress line may have switched line input and echo off.
  DWORD saved = 0;
  // The saved mode is put back after reading, whether the read succeeded or not.
  GetConsoleMode(state_->input, &saved);
  SetConsoleMode(state_->input, saved | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
  std::wstring typed;
  bool ended = false;
  for (;;) {
    wchar_t buffer[256];
    DWORD got = 0;
    // Reads up to 256 characters a call and repeats until a line feed arrives, the call fails or
    // it returns nothing at end of input.
    if (!ReadConsoleW(state_->input, buffer, 256, &got, nullptr) || got == 0) break;
    typed.append(buffer, got);
    if (typed.find(L'\n') != std::wstring::npos) {
      ended = true;
      break;
    }
  }
  SetConsoleMode(state_->input, saved);
  // False only when nothing at all was read; text that ended without a line break is still
  // returned as a line.
  if (!ended && typed.empty()) return false;
  // Cut at the first CR or LF: "abc\r\n" gives "abc".
  typed = typed.substr(0, typed.find_first_of(L"\r\n"));
  line = Utf8FromWide(typed);
  return true;
}

// saved holds the mode Close restores.
struct TerminalKeys::State {
  HANDLE input = nullptr;
  DWORD saved = 0;
};

TerminalKeys::TerminalKeys() : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.input = OpenConsole(L"CONIN$");
  if (s.input && GetConsoleMode(s.input, &s.saved))
    // Ctrl-C stays a signal to the program; keys are taken one by one, unechoed.
    SetConsoleMode(s.input, ENABLE_PROCESSED_INPUT);
}

// Restores the console mode through Close.
TerminalKeys::~TerminalKeys() { Close(); }

bool TerminalKeys::open() const { return state_->input != nullptr; }

std::string TerminalKeys::TakePending() {
  std::wstring keys;
  HANDLE input = state_->input;
  if (!input) return {};
  DWORD pending = 0;
  // Drains every pending event, 32 at a time; mouse, focus and other non-key events are consumed
  // and dropped.
  while (GetNumberOfConsoleInputEvents(input, &pending) && pending > 0) {
    INPUT_RECORD records[32];
    DWORD got = 0;
    if (!ReadConsoleInputW(input, records, 32, &got) || got == 0) break;
    for (DWORD i = 0; i < got; ++i) {
      // Only key presses carrying a character count; releases and keys such as arrows, whose
      // character is 0, are dropped, and a repeat count of 3 appends the character three times.
      const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      if (records[i].EventType == KEY_EVENT && key.bKeyDown && key.uChar.UnicodeChar != 0)
        keys.append(key.wRepeatCount ? key.wRepeatCount : 1, key.uChar.UnicodeChar);
    }
  }
  return Utf8FromWide(keys);
}

// A second call finds input null and does nothing.
void TerminalKeys::Close() {
  State& s = *state_;
  if (!s.input) return;
  SetConsoleMode(s.input, s.saved);
  CloseHandle(s.input);
  s.input = nullptr;
}

// False when standard error is not a console, for example when redirected; otherwise escape
// processing is switched on if it was off, and the result says whether it is on.
bool StandardErrorRedrawsLines() {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (error == nullptr || error == INVALID_HANDLE_VALUE || !GetConsoleMode(error, &mode)) return false;
  // The console understands the erase sequence once asked to.
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

int StandardErrorColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) {
    // Width of the visible window, not of the buffer: Left 0 and Right 119 give 120.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (columns > 0) return columns;
  }
  // 80 when standard error is not a console or reports no width.
  return 80;
}

}  // namespace tovak

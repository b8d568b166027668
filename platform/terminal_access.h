// The terminal the terminal user interface talks to: the controlling
// terminal on POSIX systems, the console on Windows. Opening either fails
// quietly when the process has none; then nothing here ever waits.
#pragma once
#include <memory>
#include <string>

namespace tovak {

// A question-and-answer exchange with the user, for dialogs. Closed when it
// goes out of scope.
class TerminalConversation {
 public:
  TerminalConversation();
  ~TerminalConversation();
  TerminalConversation(const TerminalConversation&) = delete;
  TerminalConversation& operator=(const TerminalConversation&) = delete;

  bool open() const;
  // Writes UTF-8 text to the terminal at once.
  void Say(const std::string& text);
  // One line as typed, in UTF-8, without its line end; false at the end of
  // input or when no terminal is open. The terminal echoes and edits the
  // line while it is typed, even when a progress line has it reading single
  // keys, and is put back as it was afterwards.
  bool ReadLine(std::string& line);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Key presses taken without waiting and without echo, for the Cancel of a
// progress line. The terminal gets its former mode back on Close.
class TerminalKeys {
 public:
  TerminalKeys();
  ~TerminalKeys();
  TerminalKeys(const TerminalKeys&) = delete;
  TerminalKeys& operator=(const TerminalKeys&) = delete;

  bool open() const;
  // Every character typed since the last call, in UTF-8 (Esc is "\x1b");
  // empty when none is pending. Never waits.
  std::string TakePending();
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Whether standard error shows on a terminal that can redraw a line in place
// ("\r" and the erase-to-end-of-line sequence ESC [ K); prepares it for that
// where the terminal needs to be asked.
bool StandardErrorRedrawsLines();

// Columns of the terminal standard error shows on; 80 when it says nothing.
int StandardErrorColumns();

}  // namespace tovak

// The controlling terminal through /dev/tty and termios.
#include "platform/terminal_access.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace tovak {

// Keeps the stdio stream out of the header; file is null when /dev/tty cannot be opened.
struct TerminalConversation::State {
  std::FILE* file = nullptr;
};

TerminalConversation::TerminalConversation() : state_(std::make_unique<State>()) {
  // Opened for reading and writing so questions and answers go to the terminal even when standard
  // input and output are redirected.
  state_->file = std::fopen("/dev/tty", "r+");
}

TerminalConversation::~TerminalConversation() {
  if (state_->file) std::fclose(state_->file);
}

bool TerminalConversation::open() const { return state_->file != nullptr; }

void TerminalConversation::Say(const std::string& text) {
  if (!state_->file) return;
  std::fputs(text.c_str(), state_->file);
  // Flushes so a prompt without a trailing newline appears before the answer is read.
  std::fflush(state_->file);
}

bool TerminalConversation::ReadLine(std::string& line) {
  line.clear();
  std::FILE* file = state_->file;
  if (!file) return false;
  const int fd = ::fileno(file);
  // A progress line may have switched line mode off to read single keys.
  termios saved{};
  // Line mode is switched on only when it is currently off, and the earlier settings are put back
  // after the line is read.
  const bool restore = ::tcgetattr(fd, &saved) == 0 && (saved.c_lflag & ICANON) == 0;
  if (restore) {
    termios lineMode = saved;
    // ECHO is switched on too, so the typed answer is visible.
    lineMode.c_lflag |= ICANON | ECHO;
    ::tcsetattr(fd, TCSANOW, &lineMode);
  }
  int c = 0;
  while ((c = std::fgetc(file)) != EOF && c != '\n') line += static_cast<char>(c);
  if (restore) ::tcsetattr(fd, TCSANOW, &saved);
  // False only when end of file comes before any character; an empty line ended by Enter returns
  // true with an empty string, and a last line without a newline is still returned.
  return !(c == EOF && line.empty());
}

// fd is -1 when /dev/tty could not be opened; restore records that raw settings were applied and
// saved must be put back.
struct TerminalKeys::State {
  int fd = -1;
  termios saved{};
  bool restore = false;
};

TerminalKeys::TerminalKeys() : state_(std::make_unique<State>()) {
  State& s = *state_;
  // Non-blocking, so TakePending returns at once when no key is waiting.
  s.fd = ::open("/dev/tty", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (s.fd >= 0 && ::tcgetattr(s.fd, &s.saved) == 0) {
    termios raw = s.saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // With VMIN and VTIME at 0, read returns immediately with whatever is buffered.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    s.restore = ::tcsetattr(s.fd, TCSANOW, &raw) == 0;
  }
}

TerminalKeys::~TerminalKeys() { Close(); }

bool TerminalKeys::open() const { return state_->fd >= 0; }

std::string TerminalKeys::TakePending() {
  std::string keys;
  if (state_->fd < 0) return keys;
  char buffer[64];
  ssize_t count = 0;
  while ((count = ::read(state_->fd, buffer, sizeof buffer)) > 0) keys.append(buffer, static_cast<size_t>(count));
  return keys;
}

// Restores the terminal before closing and sets fd to -1, so a second call, including the
// destructor's, does nothing.
void TerminalKeys::Close() {
  State& s = *state_;
  if (s.fd < 0) return;
  if (s.restore) ::tcsetattr(s.fd, TCSANOW, &s.saved);
  ::close(s.fd);
  s.fd = -1;
}

bool StandardErrorRedrawsLines() { return ::isatty(STDERR_FILENO) == 1; }

int StandardErrorColumns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  // 80 columns when the size cannot be read or reports zero width.
  return 80;
}

}  // namespace tovak

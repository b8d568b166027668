/*
 * Implements the terminal user interface: messages and summaries go to standard error, and each
 * dialog opens its own conversation with the terminal, asks its questions and closes it again.
 * When the environment chooses noninteractive mode, or no terminal can be opened, every dialog
 * returns its cancel or skip answer at once, and progress windows get a surface that does nothing.
 * Otherwise a progress window redraws one line on standard error and polls the terminal for Esc or
 * c without waiting. The settings dialog walks the shared group table, so its questions follow the
 * order and choices listed there.
 */
#include "platform/terminal_user_interface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/settings_dialog_text.h"
#include "platform/terminal_access.h"

namespace tovak {

namespace {

// Any value outside the three named icons also reads as information.
const char* IconKind(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return "error";
    case MessageIcon::Warning:
      return "warning";
    case MessageIcon::Information:
      break;
  }
  return "information";
}

// A line of only whitespace trims to the empty string, which the dialogs treat as an empty answer.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A dialog's conversation on the terminal: prompts, and answers trimmed.
class Tty {
 public:
  bool open() const { return terminal_.open(); }
  void Say(const std::string& text) { terminal_.Say(text); }
  // One answer line, trimmed; false at the end of input.
  bool Ask(const std::string& prompt, std::string& answer) {
    // The prompt carries no line end, so the answer is typed on the same line.
    Say(prompt);
    std::string line;
    if (!terminal_.ReadLine(line)) return false;
    answer = Trim(line);
    return true;
  }

 private:
  TerminalConversation terminal_;
};

// Draws nothing and never cancels: the progress window without a terminal.
class SilentProgressSurface : public ProgressSurface {
 public:
  // Keeps a 30-cell themed bar with one-cell blocks, the same shape the terminal surface reports.
  BusyBarLayoutInput BusyBarGeometry() const override {
    BusyBarLayoutInput geometry;
    geometry.style = BusyBarStyle::Themed;
    geometry.client = geometry.themedContent = {0, 0, 30, 1};
    geometry.themedBlockWidth = 1;
    return geometry;
  }
  void Draw(const ProgressView&) override {}
  bool PollCancel() override { return false; }
  void Close() override {}
};

// One line on standard error redrawn in place; keys read from the terminal
// without waiting, Esc or 'c' pressing Cancel.
class TerminalProgressSurface : public ProgressSurface {
 public:
  // Whether standard error can redraw a line is decided once; when it cannot, Draw does nothing,
  // but keys are still polled for Cancel.
  TerminalProgressSurface() : draws_(StandardErrorRedrawsLines()) {}
  // Closing on destruction erases a drawn line and gives the terminal its former key mode back
  // even when the caller never closed.
  ~TerminalProgressSurface() override { Close(); }

  BusyBarLayoutInput BusyBarGeometry() const override {
    BusyBarLayoutInput geometry;
    geometry.style = BusyBarStyle::Themed;  // one cell stands for the block width
    geometry.client = geometry.themedContent = {0, 0, kBarCells, 1};
    geometry.themedBlockWidth = 1;
    return geometry;
  }

  void Draw(const ProgressView& view) override {
    if (!draws_ || closed_) return;
    std::string bar(kBarCells, view.determinate ? ' ' : '.');
    if (view.determinate) {
      const int64_t span = int64_t{view.rangeHigh} - view.rangeLow;
      // The filled share is scaled to 30 cells: range 0 to 100 at position 50 fills 50 * 30 / 100
      // = 15 cells. An empty or inverted range fills none, a position below the range gives a
      // negative count and fills none, and the loop stops at the bar's end.
      const int64_t filled = span > 0 ? (int64_t{view.position} - view.rangeLow) * kBarCells / span : 0;
      for (int64_t i = 0; i < filled && i < kBarCells; ++i) bar[static_cast<size_t>(i)] = '#';
    } else {
      for (uint32_t b = 0; b < view.busyBar.drawnCount; ++b) {
        for (int32_t x = view.busyBar.blocks[b].left; x < view.busyBar.blocks[b].right; ++x) {
          // Busy blocks are clipped to the bar, so parts outside cells 0 to 29 are dropped.
          if (x >= 0 && x < kBarCells) bar[static_cast<size_t>(x)] = '#';
        }
      }
    }
    std::string head = view.title + " " + view.text;
    const int columns = StandardErrorColumns();
    // Four columns are held back beside the bar: three for " [" and "]", and one more. With 80
    // columns the title and text get 46 bytes; at 34 columns or fewer they get none.
    const size_t room = columns > kBarCells + 4 ? static_cast<size_t>(columns - kBarCells - 4) : 0;
    if (head.size() > room) {
      head.resize(room);
      // Do not leave half of a UTF-8 character at the cut.
      while (!head.empty() && (static_cast<unsigned char>(head.back()) & 0xC0) == 0x80) head.pop_back();
      if (!head.empty() && static_cast<unsigned char>(head.back()) >= 0xC0) head.pop_back();
    }
    // The carriage return starts over at column 0, and the erase sequence clears what a longer
    // earlier line left behind.
    const std::string line = "\r" + head + " [" + bar + "]\x1b[K";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    drewLine_ = true;
  }

  bool PollCancel() override {
    if (closed_) return false;
    const std::string keys = keys_.TakePending();
    // Every pending key is used up here; any Esc, c or C among them cancels, and other keys are
    // discarded.
    return keys.find_first_of("\x1b" "cC") != std::string::npos;
  }

  // Safe to call more than once; only the first call erases the line, and only if something was
  // drawn.
  void Close() override {
    if (closed_) return;
    closed_ = true;
    if (drewLine_) {
      std::fputs("\r\x1b[K", stderr);
      std::fflush(stderr);
    }
    keys_.Close();
  }

 private:
  static constexpr int32_t kBarCells = 30;

  TerminalKeys keys_;
  bool draws_ = false;
  bool drewLine_ = false;
  bool closed_ = false;
};

}  // namespace

std::string FormatTerminalMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  return caption + ": " + text + " (" + IconKind(icon) + ")";
}

bool TerminalUserInterfaceChosen() {
  const char* mode = std::getenv(kUserInterfaceEnvironment);
  return mode && (std::strcmp(mode, "terminal") == 0 || std::strcmp(mode, "noninteractive") == 0);
}

// Only the exact value "noninteractive" turns asking off; any other value, or none at all, leaves
// it on.
TerminalUserInterface::TerminalUserInterface() {
  const char* mode = std::getenv(kUserInterfaceEnvironment);
  interactive_ = !(mode && std::strcmp(mode, "noninteractive") == 0);
}

void TerminalUserInterface::ShowMessage(WindowHandle, const std::string& text, const std::string& caption,
                                        MessageIcon icon) {
  const std::string line = FormatTerminalMessage(text, caption, icon) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

// Like a message, but with no icon word at the end.
void TerminalUserInterface::ShowSummary(WindowHandle, const std::string& text, const std::string& caption) {
  const std::string line = caption + ": " + text + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

bool TerminalUserInterface::OpenFileDialog(WindowHandle, const OpenFileRequest& request, std::string& chosenPath) {
  if (!interactive_) return false;
  Tty tty;
  if (!tty.open()) return false;
  tty.Say(request.title + "\n");
  std::string answer;
  // Both the end of input and an empty line cancel.
  if (!tty.Ask("File name (empty line cancels): ", answer) || answer.empty()) return false;
  // Like the windowed dialog, a name typed without extension gets the default one.
  if (FileExtension(answer).empty() && !request.defaultExtension.empty() && !FileExists(answer))
    answer += "." + request.defaultExtension;
  chosenPath = answer;
  return true;
}

bool TerminalUserInterface::RunSettingsDialog(WindowHandle, SettingsSelection& selection) {
  if (!interactive_) return false;
  Tty tty;
  if (!tty.open()) return false;
  // Answers go into a copy, so a cancel at any question leaves the caller's selection as it was.
  SettingsSelection choice = selection;
  tty.Say(std::string(kSettingsDialogTitle) + "\n");
  for (const SettingsGroupText& group : kSettingsGroups) {
    const int32_t count = SettingsChoiceCount(group);
    // The group's member pointer picks the field this question edits.
    int32_t& current = choice.*group.field;
    std::string listing = std::string(group.caption) + ":\n";
    for (int32_t i = 0; i < count; ++i)
      listing += std::string(i == current ? "  * " : "    ") + std::to_string(i) + ") " + group.choices[i] + "\n";
    tty.Say(listing);
    for (;;) {
      std::string answer;
      // An answer that is not a valid choice asks the same question again; "c" or the end of input
      // cancels the whole dialog.
      if (!tty.Ask("Choice (Enter keeps it, c cancels): ", answer) || answer == "c") return false;
      if (answer.empty()) break;
      // Only a single digit below the group's count is taken: with three choices "0" to "2" are
      // valid and "3" or "10" are asked again.
      if (answer.size() == 1 && answer[0] >= '0' && answer[0] < '0' + count) {
        current = answer[0] - '0';
        break;
      }
    }
  }
  std::string answer;
  // Only an answer beginning with o or O confirms, so "ok" is OK while "yes" cancels.
  if (!tty.Ask("OK or Cancel? [o/c]: ", answer) || answer.empty() || (answer[0] != 'o' && answer[0] != 'O'))
    return false;
  selection = choice;
  return true;
}

LocateAnswer TerminalUserInterface::LocateFile(WindowHandle, const LocateRequest& request, std::string& chosenPath) {
  if (!interactive_) return LocateAnswer::Skip;
  Tty tty;
  if (!tty.open()) return LocateAnswer::Skip;
  tty.Say("\n" + request.title + "\nMissing: " + request.missingPath + "\nExpected file name: " + request.expectedName + "\n");
  for (;;) {
    std::string answer;
    // An empty line or Esc is the dialog's Cancel, which ends the import.
    if (!tty.Ask("Path of the file, or s = Skip, S = Skip all, empty line = Cancel: ", answer) || answer.empty() ||
        answer[0] == '\x1b')
      return LocateAnswer::Cancel;
    // The letter's case matters: "s" skips this file and "S" skips all.
    if (answer == "s") return LocateAnswer::Skip;
    if (answer == "S") return LocateAnswer::SkipAll;
    if (LocateChoiceAccepted(request, answer)) {
      chosenPath = answer;
      return LocateAnswer::Found;
    }
    // A rejected path is explained and the question is asked again.
    tty.Say("The file must be named \"" + request.expectedName + "\".\n");
  }
}

// The title is not drawn. The probe opens a conversation only to learn whether a terminal exists,
// and closes it at once.
std::unique_ptr<ProgressSurface> TerminalUserInterface::OpenProgressSurface(WindowHandle, const std::string&) {
  if (!interactive_) return std::make_unique<SilentProgressSurface>();
  Tty probe;
  if (!probe.open()) return std::make_unique<SilentProgressSurface>();
  return std::make_unique<TerminalProgressSurface>();
}

}  // namespace tovak

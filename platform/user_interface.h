// Folder platform/: everything platform-specific (user interface, messages,
// files, volumes, clock, GUID, paths and URLs, module version). Bottom level:
// includes only the standard library and the system.
//
// The user interface the converters and the plug-in object talk to: message
// boxes, the open-file, settings and locate dialogs, and the surface a
// progress window draws on. One implementation is current at a time: the
// system's default (MakePlatformUserInterface), a scripted one in tests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/busy_bar.h"

namespace tovak {

// An owner window identifies whose dialog this is; nothing dereferences it.
using WindowHandle = void*;

enum class MessageIcon { Information, Warning, Error };

struct OpenFileRequest {
  std::string title;             // "Import OMF File"
  std::string filter;            // "OMF Files (*.omf)|*.omf|All Files (*.*)|*.*||"
  std::string defaultExtension;  // "omf"
};

// Radio-button selection indexes of the export settings dialog, in the order
// the dialog creates its buttons; -1 means nothing selected.
struct SettingsSelection {
  int32_t fileOption = -1;
  int32_t editResolution = -1;
  int32_t audioFormat = -1;
  int32_t bitDepth = -1;
  int32_t omfVersion = -1;
};

// The selections the settings dialog always opens with.
inline constexpr SettingsSelection kInitialSettingsSelection{1, 0, 0, 2, 1};

// What the locate dialog asks the user for: a media file that was not found.
struct LocateRequest {
  std::string title;         // dialog title
  std::string expectedName;  // file-name part of the missing file
  std::string missingPath;   // the full path as the OMF file names it
  std::string filter;        // "WAV Files (*.wav)|*.wav|All Files (*.*)|*.*||" and the like
};

enum class LocateAnswer { Found, Skip, SkipAll, Cancel };

// The locate dialog takes a chosen file only when its file-name part equals
// the expected name exactly; otherwise it asks again.
bool LocateChoiceAccepted(const LocateRequest& request, const std::string& chosenPath);

// What a progress window shows at one moment.
struct ProgressView {
  std::string title;
  std::string text;          // the status line
  bool determinate = false;  // the determinate bar instead of the busy bar
  int32_t rangeLow = 0;      // determinate range and position
  int32_t rangeHigh = 0;
  int32_t position = 0;
  BusyBarLayout busyBar;     // block positions when not determinate
};

// One progress window as drawn by the implementation. The ProgressWindow
// object owns the behaviour (text, Cancel flag, busy-bar state); the surface
// only shows it and reports key presses.
class ProgressSurface {
 public:
  virtual ~ProgressSurface() = default;
  // The busy bar's client area in the surface's own unit and how the blocks
  // are sized there; the ProgressWindow lays the blocks out over it.
  virtual BusyBarLayoutInput BusyBarGeometry() const = 0;
  // Redraws the window.
  virtual void Draw(const ProgressView& view) = 0;
  // Takes every pending input without waiting; true when Cancel was pressed.
  virtual bool PollCancel() = 0;
  // Removes the window from view; nothing is drawn after it.
  virtual void Close() = 0;
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  virtual void ShowMessage(WindowHandle owner, const std::string& text, const std::string& caption,
                           MessageIcon icon) = 0;

  // True with the chosen path, false when cancelled.
  virtual bool OpenFileDialog(WindowHandle owner, const OpenFileRequest& request, std::string& chosenPath) = 0;

  // Runs the modal settings dialog starting from `selection`; true on OK with
  // the final selection written back, false on Cancel (selection unchanged).
  virtual bool RunSettingsDialog(WindowHandle owner, SettingsSelection& selection) = 0;

  // Asks where a missing media file is; on Found, chosenPath holds the file.
  virtual LocateAnswer LocateFile(WindowHandle owner, const LocateRequest& request, std::string& chosenPath) = 0;

  virtual std::unique_ptr<ProgressSurface> OpenProgressSurface(WindowHandle owner, const std::string& title) = 0;

  // What a finished piece of work brought in, one line. A windowed host has
  // its own view of the result and shows nothing; a terminal prints it.
  virtual void ShowSummary(WindowHandle, const std::string&, const std::string&) {}
};

// The system's default implementation: the terminal one on Linux, the
// windowed one on Windows.
std::unique_ptr<UserInterface> MakePlatformUserInterface();

// The implementation in use. The first call picks the system's default.
UserInterface& CurrentUserInterface();

// Replaces the implementation (tests install a scripted one); returns the
// previous one. Passing null restores the system's default.
std::unique_ptr<UserInterface> SetUserInterface(std::unique_ptr<UserInterface> ui);

}  // namespace tovak

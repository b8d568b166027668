// A user interface driven by the tests: dialogs answer from queues, and every
// message, dialog request and progress draw is recorded. Safe to use from the
// export worker and the test's thread at once.
#pragma once
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/user_interface.h"

namespace tovak {

class ScriptedUserInterface : public UserInterface {
 public:
  struct Message {
    WindowHandle owner = nullptr;
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::Information;
  };

  // One recorded progress event: a window opened, drawn or closed.
  struct ProgressEvent {
    enum Kind { Opened, Drawn, Closed } kind = Drawn;
    int windowNumber = 0;  // counts the windows opened, from 1
    ProgressView view;     // for Drawn; title only for Opened
  };

  // Queued answers. With a queue empty the dialog behaves as without a
  // terminal: open-file and settings are cancelled, locate is skipped.
  void QueueOpenFile(const std::string& path);
  void QueueOpenFileCancel();
  void QueueSettingsOk();                              // OK, selection as shown
  void QueueSettingsOk(const SettingsSelection& selection);  // OK after clicks
  void QueueSettingsCancel();
  void QueueLocate(LocateAnswer answer, const std::string& path = {});

  // The next progress window opened presses Cancel during its Nth pump
  // (1 = the first pump); 0 clears the request.
  void CancelProgressAfterPumps(int pumps);

  std::vector<Message> Messages() const;
  std::vector<OpenFileRequest> OpenFileRequests() const;
  std::vector<SettingsSelection> SettingsShown() const;  // selection each dialog opened with
  std::vector<LocateRequest> LocateRequests() const;
  std::vector<ProgressEvent> ProgressEvents() const;
  void ClearRecords();

  void ShowMessage(WindowHandle owner, const std::string& text, const std::string& caption,
                   MessageIcon icon) override;
  bool OpenFileDialog(WindowHandle owner, const OpenFileRequest& request, std::string& chosenPath) override;
  bool RunSettingsDialog(WindowHandle owner, SettingsSelection& selection) override;
  LocateAnswer LocateFile(WindowHandle owner, const LocateRequest& request, std::string& chosenPath) override;
  std::unique_ptr<ProgressSurface> OpenProgressSurface(WindowHandle owner, const std::string& title) override;

 private:
  class Surface;
  struct SettingsReply {
    bool ok = false;
    std::optional<SettingsSelection> selection;
  };
  struct LocateReply {
    LocateAnswer answer = LocateAnswer::Skip;
    std::string path;
  };
  void Record(ProgressEvent event);

  mutable std::mutex mutex_;
  std::deque<std::optional<std::string>> openFileAnswers_;
  std::deque<SettingsReply> settingsAnswers_;
  std::deque<LocateReply> locateAnswers_;
  int cancelAfterPumps_ = 0;
  int windowsOpened_ = 0;
  std::vector<Message> messages_;
  std::vector<OpenFileRequest> openFileRequests_;
  std::vector<SettingsSelection> settingsShown_;
  std::vector<LocateRequest> locateRequests_;
  std::vector<ProgressEvent> progressEvents_;
};

}  // namespace tovak

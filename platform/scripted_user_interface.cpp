/*
 * Implements the user interface for tests: each dialog takes its answer from a queue, and each
 * message, request and progress event is appended to a record the test reads back. One mutex
 * guards every queue, record and counter, so the export worker and the test thread may call in at
 * once. A progress window is a Surface holding a reference to the interface and reporting its
 * draws and closing through Record, so the interface must outlive every surface it hands out.
 * Cancel requests and window numbers are taken when a window opens.
 */
#include "platform/scripted_user_interface.h"

namespace tovak {

// A progress surface that records its draws and can press Cancel after a
// number of pumps. Cells stand for pixels as on the terminal.
class ScriptedUserInterface::Surface : public ProgressSurface {
 public:
  // The window number and the cancel pump are fixed here, taken from the interface when the window
  // opened.
  Surface(ScriptedUserInterface& ui, int number, int cancelAfterPumps)
      : ui_(ui), number_(number), cancelAfterPumps_(cancelAfterPumps) {}

  // A 40-cell bar with one-cell themed blocks, so block positions map straight to cells.
  BusyBarLayoutInput BusyBarGeometry() const override {
    BusyBarLayoutInput geometry;
    geometry.client = {0, 0, kBarCells, 1};
    geometry.style = BusyBarStyle::Themed;
    geometry.themedContent = geometry.client;
    geometry.themedBlockWidth = 1;
    return geometry;
  }

  void Draw(const ProgressView& view) override {
    ProgressEvent event;
    event.kind = ProgressEvent::Drawn;
    event.windowNumber = number_;
    event.view = view;
    ui_.Record(std::move(event));
  }

  // Every poll counts; Cancel is reported only on exactly the Nth poll, so with N = 3 the polls
  // answer false, false, true, then false again. With N = 0 it never cancels.
  bool PollCancel() override {
    ++pumps_;
    return cancelAfterPumps_ > 0 && pumps_ == cancelAfterPumps_;
  }

  void Close() override {
    ProgressEvent event;
    event.kind = ProgressEvent::Closed;
    event.windowNumber = number_;
    ui_.Record(std::move(event));
  }

 private:
  static constexpr int32_t kBarCells = 40;
  ScriptedUserInterface& ui_;
  int number_;
  int cancelAfterPumps_;
  int pumps_ = 0;
};

void ScriptedUserInterface::QueueOpenFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  openFileAnswers_.push_back(path);
}

void ScriptedUserInterface::QueueOpenFileCancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  openFileAnswers_.push_back(std::nullopt);
}

void ScriptedUserInterface::QueueSettingsOk() {
  std::lock_guard<std::mutex> lock(mutex_);
  settingsAnswers_.push_back({true, std::nullopt});
}

void ScriptedUserInterface::QueueSettingsOk(const SettingsSelection& selection) {
  std::lock_guard<std::mutex> lock(mutex_);
  settingsAnswers_.push_back({true, selection});
}

void ScriptedUserInterface::QueueSettingsCancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  settingsAnswers_.push_back({false, std::nullopt});
}

void ScriptedUserInterface::QueueLocate(LocateAnswer answer, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  locateAnswers_.push_back({answer, path});
}

void ScriptedUserInterface::CancelProgressAfterPumps(int pumps) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A negative count is treated like 0, clearing the request.
  cancelAfterPumps_ = pumps > 0 ? pumps : 0;
}

// Returns a copy taken under the lock, so the test can inspect it while the worker keeps
// recording.
std::vector<ScriptedUserInterface::Message> ScriptedUserInterface::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

std::vector<OpenFileRequest> ScriptedUserInterface::OpenFileRequests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return openFileRequests_;
}

std::vector<SettingsSelection> ScriptedUserInterface::SettingsShown() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return settingsShown_;
}

std::vector<LocateRequest> ScriptedUserInterface::LocateRequests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return locateRequests_;
}

std::vector<ScriptedUserInterface::ProgressEvent> ScriptedUserInterface::ProgressEvents() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return progressEvents_;
}

// Queued answers and the window counter are kept; only what was recorded is dropped.
void ScriptedUserInterface::ClearRecords() {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.clear();
  openFileRequests_.clear();
  settingsShown_.clear();
  locateRequests_.clear();
  progressEvents_.clear();
}

void ScriptedUserInterface::ShowMessage(WindowHandle owner, const std::string& text, const std::string& caption,
                                        MessageIcon icon) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back({owner, text, caption, icon});
}

// The request is recorded even when no answer is queued and the dialog counts as cancelled.
bool ScriptedUserInterface::OpenFileDialog(WindowHandle, const OpenFileRequest& request, std::string& chosenPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  openFileRequests_.push_back(request);
  if (openFileAnswers_.empty()) return false;
  auto answer = std::move(openFileAnswers_.front());
  openFileAnswers_.pop_front();
  // An empty entry comes from QueueOpenFileCancel.
  if (!answer) return false;
  chosenPath = *answer;
  return true;
}

bool ScriptedUserInterface::RunSettingsDialog(WindowHandle, SettingsSelection& selection) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The selection is recorded as the dialog opened with it, before any queued reply changes it.
  settingsShown_.push_back(selection);
  if (settingsAnswers_.empty()) return false;
  SettingsReply reply = settingsAnswers_.front();
  settingsAnswers_.pop_front();
  if (!reply.ok) return false;
  // An OK queued without a selection leaves the caller's selection as it was.
  if (reply.selection) selection = *reply.selection;
  return true;
}

LocateAnswer ScriptedUserInterface::LocateFile(WindowHandle, const LocateRequest& request, std::string& chosenPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  locateRequests_.push_back(request);
  // A chosen file of another name leaves the dialog open: the next answer
  // in the queue is its next round.
  while (!locateAnswers_.empty()) {
    LocateReply reply = locateAnswers_.front();
    locateAnswers_.pop_front();
    // Skip, SkipAll and Cancel end the dialog at once; their queued path is ignored.
    if (reply.answer != LocateAnswer::Found) return reply.answer;
    // A Found answer that LocateChoiceAccepted rejects is used up and the loop tries the next one,
    // so a queue of a rejected path then an accepted one finds the second.
    if (LocateChoiceAccepted(request, reply.path)) {
      chosenPath = reply.path;
      return LocateAnswer::Found;
    }
  }
  // Running out of answers, even after rejected ones, counts as Skip.
  return LocateAnswer::Skip;
}

std::unique_ptr<ProgressSurface> ScriptedUserInterface::OpenProgressSurface(WindowHandle, const std::string& title) {
  int number = 0;
  int cancelAfter = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Windows are numbered from 1 in opening order, and the pending cancel request goes to this
    // window alone.
    number = ++windowsOpened_;
    cancelAfter = cancelAfterPumps_;
    cancelAfterPumps_ = 0;
  }
  ProgressEvent event;
  event.kind = ProgressEvent::Opened;
  event.windowNumber = number;
  event.view.title = title;
  // Record takes the mutex itself, which is not recursive, so it must run after the lock above is
  // released.
  Record(std::move(event));
  return std::make_unique<Surface>(*this, number, cancelAfter);
}

void ScriptedUserInterface::Record(ProgressEvent event) {
  std::lock_guard<std::mutex> lock(mutex_);
  progressEvents_.push_back(std::move(event));
}

}  // namespace tovak

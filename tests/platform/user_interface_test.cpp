/*
 * Drives the program's user-interface layer through a scripted implementation that answers dialogs
 * from queued replies and records what each call showed. A fixture installs the scripted interface
 * as the current one and puts the previous one back after each test, so CurrentUserInterface() and
 * OpenProgress() reach the script. Each dialog call takes the next queued reply; with the queue
 * empty a dialog gives its cancel answer. Progress windows are checked through the events the
 * script records (Opened, Drawn, Closed) and through a cancel request set after a given number of
 * pumps.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/progress_window.h"
#include "platform/scripted_user_interface.h"
#include "platform/settings_dialog_text.h"
#include "platform/user_interface.h"

namespace tovak {
namespace {

// Installs a scripted interface for one test and puts the previous one back.
class ScriptedUi : public ::testing::Test {
 protected:
  void SetUp() override {
    // The raw pointer is taken before ownership moves into SetUserInterface, so the test can still
    // queue replies on the installed object.
    auto owned = std::make_unique<ScriptedUserInterface>();
    ui = owned.get();
    previous_ = SetUserInterface(std::move(owned));
  }
  // Handing the saved interface back restores the state from before SetUp for later tests.
  void TearDown() override { SetUserInterface(std::move(previous_)); }

  ScriptedUserInterface* ui = nullptr;

 private:
  std::unique_ptr<UserInterface> previous_;
};

// Compares all five fields, to show whether a dialog changed the caller's selection.
bool Same(const SettingsSelection& a, const SettingsSelection& b) {
  return a.fileOption == b.fileOption && a.editResolution == b.editResolution && a.audioFormat == b.audioFormat &&
         a.bitDepth == b.bitDepth && a.omfVersion == b.omfVersion;
}

TEST_F(ScriptedUi, SettingsDialogOkTakesTheClicksAndCancelChangesNothing) {
  // Three replies are queued: OK with these clicks, OK with nothing changed, and Cancel; each
  // RunSettingsDialog call takes the next one.
  const SettingsSelection clicked{0, 1, 1, 0, 0};
  ui->QueueSettingsOk(clicked);
  ui->QueueSettingsOk();
  ui->QueueSettingsCancel();

  SettingsSelection first = kInitialSettingsSelection;
  EXPECT_TRUE(CurrentUserInterface().RunSettingsDialog(nullptr, first));
  EXPECT_TRUE(Same(first, clicked));

  SettingsSelection second = kInitialSettingsSelection;
  EXPECT_TRUE(CurrentUserInterface().RunSettingsDialog(nullptr, second));
  // OK without a selection of its own returns true and keeps the values the caller passed in.
  EXPECT_TRUE(Same(second, kInitialSettingsSelection));

  SettingsSelection third = kInitialSettingsSelection;
  EXPECT_FALSE(CurrentUserInterface().RunSettingsDialog(nullptr, third));
  // Cancel returns false and leaves the selection as it was.
  EXPECT_TRUE(Same(third, kInitialSettingsSelection));

  // Nothing queued: cancelled, as without a terminal.
  EXPECT_FALSE(CurrentUserInterface().RunSettingsDialog(nullptr, third));

  const auto shown = ui->SettingsShown();
  // Every call is recorded, including the one with nothing queued, so there are four entries; the
  // first holds the selection the dialog was opened with.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_TRUE(Same(shown[0], SettingsSelection{1, 0, 0, 2, 1}));
}

TEST(SettingsDialogText, GroupsAndChoicesInButtonOrder) {
  // The five groups follow the dialog's button order; SettingsChoiceCount gives three choices for
  // the bit-depth group and two for the last group.
  ASSERT_EQ(std::size(kSettingsGroups), 5u);
  EXPECT_STREQ(kSettingsGroups[0].caption, "File Options");
  EXPECT_STREQ(kSettingsGroups[0].choices[0], "Single OMF file with embedded media");
  EXPECT_STREQ(kSettingsGroups[3].caption, "Audio Bit-Depth");
  EXPECT_STREQ(kSettingsGroups[3].choices[2], "Keep at original");
  EXPECT_EQ(SettingsChoiceCount(kSettingsGroups[3]), 3);
  EXPECT_EQ(SettingsChoiceCount(kSettingsGroups[4]), 2);
}

TEST_F(ScriptedUi, MessagesAndDialogsAreRecordedAndAnsweredInOrder) {
  int owner = 0;
  // A message has no answer to queue; it is only recorded, with its owner pointer, text, caption
  // and icon.
  CurrentUserInterface().ShowMessage(&owner, "OMF Export Aborted", "OMF Export", MessageIcon::Warning);
  const auto messages = ui->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].owner, &owner);
  EXPECT_EQ(messages[0].text, "OMF Export Aborted");
  EXPECT_EQ(messages[0].caption, "OMF Export");
  EXPECT_EQ(messages[0].icon, MessageIcon::Warning);

  // One path and one cancel are queued, but three dialogs run: the third finds the queue empty and
  // also returns false, and all three requests are recorded.
  ui->QueueOpenFile("/media/a.omf");
  ui->QueueOpenFileCancel();
  std::string path;
  const OpenFileRequest request{"Import OMF File", "OMF Files (*.omf)|*.omf|All Files (*.*)|*.*||", "omf"};
  EXPECT_TRUE(CurrentUserInterface().OpenFileDialog(nullptr, request, path));
  EXPECT_EQ(path, "/media/a.omf");
  EXPECT_FALSE(CurrentUserInterface().OpenFileDialog(nullptr, request, path));
  EXPECT_FALSE(CurrentUserInterface().OpenFileDialog(nullptr, request, path));
  EXPECT_EQ(ui->OpenFileRequests().size(), 3u);

  // A file of another name, even in another letter case, keeps the locate
  // dialog open; the right name is taken.
  LocateRequest locate{"Locate Audio File : \"a.wav\"", "a.wav", "C:\\Audio\\a.wav", "WAV Files"};
  // The first LocateFile call uses up three replies, passing over the two wrong names, so the
  // SkipAll reply is left for the second call.
  ui->QueueLocate(LocateAnswer::Found, "/x/b.wav");
  ui->QueueLocate(LocateAnswer::Found, "/x/A.WAV");
  ui->QueueLocate(LocateAnswer::Found, "/x/a.wav");
  ui->QueueLocate(LocateAnswer::SkipAll);
  std::string chosen;
  EXPECT_EQ(CurrentUserInterface().LocateFile(nullptr, locate, chosen), LocateAnswer::Found);
  EXPECT_EQ(chosen, "/x/a.wav");
  EXPECT_EQ(CurrentUserInterface().LocateFile(nullptr, locate, chosen), LocateAnswer::SkipAll);
  // With the queue empty, locating answers Skip.
  EXPECT_EQ(CurrentUserInterface().LocateFile(nullptr, locate, chosen), LocateAnswer::Skip);
}

TEST_F(ScriptedUi, CancelClosesAtOnceWhenAskedAndTheFlagStaysReadable) {
  // The range 0 to 100 makes the bar determinate, and the last argument true asks that a cancel
  // close the window at once.
  ui->CancelProgressAfterPumps(3);
  auto window = OpenProgress("Exporting OMF..", 0, 100, 1, nullptr, true, true);
  EXPECT_TRUE(window->determinate());
  EXPECT_TRUE(window->initialised());
  window->PumpProgressMessages();
  window->PumpProgressMessages();
  EXPECT_FALSE(window->cancelRequested());
  // The third pump sets the cancel flag; the window closes and is no longer initialised.
  window->PumpProgressMessages();
  EXPECT_TRUE(window->cancelRequested());
  EXPECT_FALSE(window->initialised());
  EXPECT_TRUE(window->closed());
  // After closing, pumps and text changes are ignored, yet the flag stays true, so a caller that
  // polls late still sees the cancel; no recorded event carries the late text.
  window->PumpProgressMessages();
  window->SetProgressText("after close");
  EXPECT_TRUE(window->cancelRequested());

  const auto events = ui->ProgressEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().kind, ScriptedUserInterface::ProgressEvent::Opened);
  EXPECT_EQ(events.front().view.title, "Exporting OMF..");
  EXPECT_EQ(events.back().kind, ScriptedUserInterface::ProgressEvent::Closed);
  for (const auto& event : events) EXPECT_NE(event.view.text, "after close");
}

TEST_F(ScriptedUi, CancelWithoutCloseKeepsTheBusyWindowUntilDestroyed) {
  ui->CancelProgressAfterPumps(1);
  {
    // A zero range gives a busy bar that is not determinate, and the last argument false keeps the
    // window open after a cancel.
    auto window = OpenProgress("Importing OMF..", 0, 0, 0, nullptr, true, false);
    EXPECT_FALSE(window->determinate());
    window->SetProgressText("Reading composition");
    window->PumpProgressMessages();
    EXPECT_TRUE(window->cancelRequested());
    EXPECT_FALSE(window->closed());
    EXPECT_EQ(window->text(), "Reading composition");
  }
  // Leaving the scope destroyed the window, which recorded Closed; the event just before it is the
  // last drawing, with the text set before the pump.
  const auto events = ui->ProgressEvents();
  ASSERT_GE(events.size(), 3u);
  const auto& drawn = events[events.size() - 2];
  EXPECT_EQ(drawn.kind, ScriptedUserInterface::ProgressEvent::Drawn);
  EXPECT_EQ(drawn.view.text, "Reading composition");
  EXPECT_FALSE(drawn.view.determinate);
  EXPECT_EQ(events.back().kind, ScriptedUserInterface::ProgressEvent::Closed);

  // The request applied to that window only.
  auto next = OpenProgress("Exporting OMF..", 0, 0, 0, nullptr, true, false);
  // Five pumps without a new CancelProgressAfterPumps call never cancel, which shows that the
  // earlier request was used up.
  for (int i = 0; i < 5; ++i) next->PumpProgressMessages();
  EXPECT_FALSE(next->cancelRequested());
}

TEST(BusyBarClass, RegistrationIsCounted) {
  // No class is registered at the start, unregistering without a registration fails, and one
  // unregister undoes one registration.
  EXPECT_FALSE(IsBusyBarClassRegistered());
  EXPECT_FALSE(UnregisterBusyBarClass());
  EXPECT_TRUE(RegisterBusyBarClass());
  EXPECT_TRUE(IsBusyBarClassRegistered());
  EXPECT_TRUE(UnregisterBusyBarClass());
  EXPECT_FALSE(IsBusyBarClassRegistered());
}

}  // namespace
}  // namespace tovak

/*
 * Runs the modal export settings dialog, in which each SettingsSelection field is the index of the
 * checked button in one radio group of kRadioGroups. RunSettingsDialogWindow hands the dialog a
 * copy of the selection; the procedure stores the copy's address in DWLP_USER at WM_INITDIALOG,
 * checks the buttons from it, and reads every group back into it on each radio click and on OK.
 * Only an OK result copies it back to the caller.
 */
#include "platform/win32/settings_dialog.h"

#include "platform/win32/centre_window.h"
#include "platform/win32/dialog_resources.h"
#include "platform/win32/module_instance.h"

namespace tovak {

namespace {

// The radio buttons of each group in index order (the order the dialog
// creates them, not the order they stand on screen).
struct RadioGroup {
  // Pointer to the SettingsSelection member this group reads and writes.
  int32_t SettingsSelection::*field;
  // Slots at or past count hold 0 and are never looked at.
  int ids[3];
  int count;
};

constexpr RadioGroup kRadioGroups[] = {
    {&SettingsSelection::fileOption, {TOVAK_SETTINGS_EMBEDDED, TOVAK_SETTINGS_EXTERNAL, 0}, 2},
    {&SettingsSelection::editResolution, {TOVAK_SETTINGS_AUDIO_SAMPLE, TOVAK_SETTINGS_VIDEO_FRAME, 0}, 2},
    {&SettingsSelection::audioFormat, {TOVAK_SETTINGS_WAVE, TOVAK_SETTINGS_AIFF, 0}, 2},
    {&SettingsSelection::bitDepth, {TOVAK_SETTINGS_16_BIT, TOVAK_SETTINGS_24_BIT, TOVAK_SETTINGS_KEEP_DEPTH}, 3},
    {&SettingsSelection::omfVersion, {TOVAK_SETTINGS_OMF_V1, TOVAK_SETTINGS_OMF_V2, 0}, 2},
};

// Searches every group; ids not listed, such as OK and Cancel, give false.
bool IsRadioButton(int id) {
  for (const RadioGroup& group : kRadioGroups) {
    for (int i = 0; i < group.count; ++i) {
      if (group.ids[i] == id) return true;
    }
  }
  return false;
}

// A field outside 0 to count-1 leaves every button of its group unchecked: bitDepth 5 checks none
// of the three.
void ShowSelection(HWND dialog, const SettingsSelection& selection) {
  for (const RadioGroup& group : kRadioGroups) {
    for (int i = 0; i < group.count; ++i)
      CheckDlgButton(dialog, group.ids[i], selection.*group.field == i ? BST_CHECKED : BST_UNCHECKED);
  }
}

// Each index is the first checked button of its group, -1 with none.
void ReadSelection(HWND dialog, SettingsSelection& selection) {
  for (const RadioGroup& group : kRadioGroups) {
    int32_t index = -1;
    // The loop ends at the first checked button, so a later one never overrides it.
    for (int i = 0; i < group.count && index < 0; ++i) {
      if (IsDlgButtonChecked(dialog, group.ids[i]) == BST_CHECKED) index = i;
    }
    selection.*group.field = index;
  }
}

INT_PTR CALLBACK SettingsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    CentreWindow(dialog, GetWindow(dialog, GW_OWNER));
    ShowSelection(dialog, *reinterpret_cast<const SettingsSelection*>(lParam));
    return TRUE;
  }
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
  // Stored at WM_INITDIALOG, which the dialog manager sends before any WM_COMMAND.
  auto* selection = reinterpret_cast<SettingsSelection*>(GetWindowLongPtrW(dialog, DWLP_USER));
  const int id = LOWORD(wParam);
  if (IsRadioButton(id)) {
    // Every click copies the whole selection at once.
    ReadSelection(dialog, *selection);
    return TRUE;
  }
  if (id == IDOK) {
    ReadSelection(dialog, *selection);
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  // Esc and the close box also arrive as IDCANCEL; the working copy is simply dropped.
  if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

bool RunSettingsDialogWindow(HWND owner, SettingsSelection& selection) {
  // A copy is needed because radio clicks already write into it; a cancelled dialog must leave the
  // caller's selection as it was.
  SettingsSelection shown = selection;
  const INT_PTR result = DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(TOVAK_DIALOG_SETTINGS), owner,
                                         SettingsProcedure, reinterpret_cast<LPARAM>(&shown));
  // A dialog that cannot be created returns 0 or -1, which counts like Cancel.
  if (result != IDOK) return false;
  selection = shown;
  return true;
}

}  // namespace tovak

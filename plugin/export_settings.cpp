// The settings dialog (slot 6) and the option switches (slot 19).
#include <algorithm>
#include <cctype>
#include <string>

#include "plugin/omf_plugin.h"
#include "platform/report_message.h"
#include "plugin/slot_guard.h"

namespace tovak {

TovakExportSettingsBlock* OmfPlugin::ShowExportSettings(void* owner, uint32_t* status) noexcept {
  // Cancelled until the dialog is confirmed, so that a failure reads as a
  // dialog that changed nothing.
  if (status) *status = TOVAK_SETTINGS_CANCELLED;
  return GuardSlot("The export settings dialog", "OMF Export", &settingsBlock, [&] {
    SetDefaultMessageOwner(owner);
    // The dialog always opens with these selections, whatever the current
    // settings are.
    SettingsSelection selection = kInitialSettingsSelection;
    // A dialog closed without confirming returns the block untouched, and the status stays
    // cancelled.
    if (!CurrentUserInterface().RunSettingsDialog(owner, selection)) return &settingsBlock;
    // Dialog bit depth 0 maps to 16-bit, 2 keeps the depth, and every other value maps to 24-bit.
    bitDepthOption =
        selection.bitDepth == 0 ? kBitDepthTo16 : selection.bitDepth == 2 ? kBitDepthKeep : kBitDepthTo24;
    // Only audio format 1 selects AIFF; any other value selects WAVE.
    audioFormat = selection.audioFormat == 1 ? kAudioFileTypeAiff : kAudioFileTypeWave;
    editRateVideo = selection.editResolution == 1 ? 1 : 0;
    // Only file option 0 embeds the media; the block records the opposite as external = 1.
    embedMedia = selection.fileOption == 0;
    omfVersion2 = selection.omfVersion == 1 ? 1 : 0;

    settingsBlock.external = embedMedia ? 0 : 1;
    settingsBlock.aiff = audioFormat == kAudioFileTypeAiff ? 1 : 0;
    settingsBlock.videoEditRate = editRateVideo == 1 ? 1 : 0;
    // The block encodes bit depth as 0, 1 or 2 for 16-bit, 24-bit and keep, instead of the option
    // constants 0, 4 and 6.
    settingsBlock.bitDepth = bitDepthOption == kBitDepthTo16 ? 0 : bitDepthOption == kBitDepthTo24 ? 1 : 2;
    if (status) *status = TOVAK_SETTINGS_CONFIRMED;
    return &settingsBlock;
  });
}

void OmfPlugin::ApplyOptionSwitches(const char* switches) noexcept {
  if (!switches) return;
  GuardSlot("Applying the option switches", "OMF Export", [&] { ApplyOptionSwitchText(switches); });
}

std::vector<std::string> OmfPlugin::ApplyOptionSwitchText(const std::string& text) {
  std::vector<std::string> unknown;
  std::string remaining = text;
  // Switches are taken from the last to the first, so where two contradict
  // each other the one written first wins.
  while (true) {
    // Each switch runs from the last dash to the end of what remains: "-silent -omfversion1 "
    // yields "-omfversion1" first, then "-silent".
    const size_t dash = remaining.rfind('-');
    if (dash == std::string::npos) break;
    std::string name = remaining.substr(dash);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    // Inserting at the front keeps the unknown names in text order, although they are found from
    // last to first.
    if (!ApplySwitch(name)) unknown.insert(unknown.begin(), name);
    // A dash at index 0 ends the loop. Any text before the first dash is never read as a switch.
    if (dash == 0) break;
    remaining.resize(dash);
  }
  return unknown;
}

bool OmfPlugin::ApplySwitch(const std::string& switchText) {
  std::string name = switchText;
  // Names are compared in lower case, so "-Silent" and "-SILENT" both match.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "-bitdepthto16bit") bitDepthOption = kBitDepthTo16;
  else if (name == "-bitdepthto24bit") bitDepthOption = kBitDepthTo24;
  else if (name == "-bitdepthnochange") bitDepthOption = kBitDepthKeep;
  else if (name == "-audioeditresolution") editRateVideo = 0;
  else if (name == "-videoeditresolution") editRateVideo = 1;
  else if (name == "-externalaudio") embedMedia = false;
  else if (name == "-embedaudio") embedMedia = true;
  else if (name == "-omfversion1") omfVersion2 = 0;
  else if (name == "-omfversion2") omfVersion2 = 1;
  else if (name == "-audioaiff") audioFormat = kAudioFileTypeAiff;
  else if (name == "-audiowav") audioFormat = kAudioFileTypeWave;
  else if (name == "-silent") silent = true;
  else return false;
  return true;
}

}  // namespace tovak

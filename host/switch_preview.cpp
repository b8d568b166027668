/*
 * Works out what a text of option switches sets by applying it to a freshly constructed OmfPlugin
 * and copying that plugin's settings into a SwitchPreview. The preview is then printed as a table,
 * or its unknown switches are reported as warnings.
 */
#include "host/switch_preview.h"

#include "plugin/omf_plugin.h"

namespace tovak::host {

SwitchPreview PreviewOptionSwitches(const std::string& text) {
  OmfPlugin plugin;
  SwitchPreview preview;
  // Unknown switches come back from ApplyOptionSwitchText; the rest of the text still takes
  // effect.
  preview.unknown = plugin.ApplyOptionSwitchText(text);
  preview.embedMedia = plugin.embedMedia;
  preview.aiff = plugin.audioFormat == kAudioFileTypeAiff;
  preview.bitDepthOption = plugin.bitDepthOption;
  // The edit rate and version fields count as on only when exactly 1.
  preview.videoEditRate = plugin.editRateVideo == 1;
  preview.omfVersion2 = plugin.omfVersion2 == 1;
  preview.silent = plugin.silent;
  return preview;
}

void PrintSwitchPreview(const SwitchPreview& preview, std::FILE* out) {
  // Any bitDepthOption other than the 16- and 24-bit codes prints as kept, including unexpected
  // values.
  const char* depth = preview.bitDepthOption == kBitDepthTo16   ? "16-bit"
                      : preview.bitDepthOption == kBitDepthTo24 ? "24-bit"
                                                                : "kept as in each source";
  std::fprintf(out, "media:            %s\n",
               preview.embedMedia ? "embedded in the OMF file" : "external media files");
  std::fprintf(out, "audio format:     %s\n", preview.aiff ? "AIFF" : "WAVE");
  std::fprintf(out, "bit depth:        %s\n", depth);
  std::fprintf(out, "edit resolution:  %s\n", preview.videoEditRate ? "video frame" : "audio sample");
  std::fprintf(out, "OMF version:      %d\n", preview.omfVersion2 ? 2 : 1);
  std::fprintf(out, "silent:           %s\n", preview.silent ? "yes" : "no");
}

void WarnUnknownSwitches(const SwitchPreview& preview) {
  for (const std::string& name : preview.unknown)
    std::fprintf(stderr, "tovakomf: warning: unknown option switch \"%s\" ignored\n", name.c_str());
}

}  // namespace tovak::host

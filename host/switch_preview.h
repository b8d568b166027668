// What a text of option switches sets. The slot table has no way to read the
// settings back, so the stand-in applies the text to the plug-in's own code,
// linked into it, starting from the settings a freshly loaded plug-in has.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace tovak::host {

struct SwitchPreview {
  bool embedMedia = false;
  bool aiff = false;
  unsigned bitDepthOption = 0;  // 0 = 16-bit, 4 = 24-bit, 6 = keep
  bool videoEditRate = false;
  bool omfVersion2 = false;
  bool silent = false;
  std::vector<std::string> unknown;  // switches the plug-in ignores, in text order
};

SwitchPreview PreviewOptionSwitches(const std::string& text);

void PrintSwitchPreview(const SwitchPreview& preview, std::FILE* out);

// Warns on standard error about each switch of the text the plug-in ignores.
void WarnUnknownSwitches(const SwitchPreview& preview);

}  // namespace tovak::host

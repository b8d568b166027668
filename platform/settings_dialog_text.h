// The captions and choices of the export settings dialog, shared by every
// implementation of the dialog.
#pragma once
#include <cstdint>

#include "platform/user_interface.h"

namespace tovak {

inline constexpr char kSettingsDialogTitle[] = "OMF Export Settings";

struct SettingsGroupText {
  const char* caption;
  const char* choices[3];  // in index order; unused entries are null
  int32_t SettingsSelection::*field;
};

// Choices are listed by index (the order the dialog creates its buttons).
inline constexpr SettingsGroupText kSettingsGroups[] = {
    {"File Options",
     {"Single OMF file with embedded media", "OMF composition file with external media files", nullptr},
     &SettingsSelection::fileOption},
    {"Edit Resolution", {"Audio Sample", "Video Frame", nullptr}, &SettingsSelection::editResolution},
    {"Audio Format", {"WAVE", "AIFF", nullptr}, &SettingsSelection::audioFormat},
    {"Audio Bit-Depth", {"16-bit", "24-bit", "Keep at original"}, &SettingsSelection::bitDepth},
    {"File Type", {"OMF v1", "OMF v2", nullptr}, &SettingsSelection::omfVersion},
};

inline int32_t SettingsChoiceCount(const SettingsGroupText& group) {
  int32_t count = 0;
  while (count < 3 && group.choices[count]) ++count;
  return count;
}

}  // namespace tovak

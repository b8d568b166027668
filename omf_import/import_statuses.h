// Folder omf_import/: reading OMF compositions into the project, with the
// search for their media files. Includes model/, audio/, time/, platform/,
// bytes/ and omf/toolkit/.
//
// The import's own statuses, besides the toolkit's, which pass through.
#pragma once
#include <cstdint>

namespace tovak {

inline constexpr int32_t kImportBrokenSource = 139;  // a clip leads to no master and file mob
inline constexpr int32_t kImportNoMemory = 170;      // no memory for a toolkit allocation
inline constexpr int32_t kImportRefused = 210;       // refused Event, rejected media, locate cancelled
inline constexpr int32_t kImportCancelled = 211;     // cancelled by the user

// Nesting beyond these ends the import: real compositions stay far below,
// and a file that loops through its own references must not recurse without end.
inline constexpr int kMaxSegmentDepth = 64;
inline constexpr int kMaxSubCompositionDepth = 16;
inline constexpr int kMaxTrackGroupDescent = 64;

}  // namespace tovak

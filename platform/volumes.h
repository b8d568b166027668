// The machine's mounted volumes that carry a label, for paths that name a
// volume by its label instead of a folder.
#pragma once
#include <string>
#include <vector>

namespace tovak {

struct VolumeInfo {
  std::string label;       // the file system's label
  std::string mountPoint;  // where it is mounted
};

// The machine's labelled volumes, in the system's order. On Linux, those of
// /dev/disk/by-label that are mounted, in label order; on Windows, every
// logical drive that answers, from A: upward, with "X:" as its mount point.
// A machine without labels gives an empty list.
std::vector<VolumeInfo> ListVolumes();

// Labelled volumes as Linux lists them, from the given folders (tests give
// their own): the folder of label links and the mount table file.
std::vector<VolumeInfo> ListVolumesFrom(const std::string& byLabelFolder, const std::string& mountTable);

// Mount point of the first volume whose label equals `label` exactly.
bool FindVolumeByLabel(const std::vector<VolumeInfo>& volumes, const std::string& label, std::string& mountPoint);

}  // namespace tovak

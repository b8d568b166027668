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

// Labelled volumes from /dev/disk/by-label that are mounted, in label order.
// A machine without labels gives an empty list.
std::vector<VolumeInfo> ListVolumes();

// Same, from the given folders (for tests): the folder of label links and
// the mount table file.
std::vector<VolumeInfo> ListVolumesFrom(const std::string& byLabelFolder, const std::string& mountTable);

// Mount point of the first volume whose label equals `label` exactly.
bool FindVolumeByLabel(const std::vector<VolumeInfo>& volumes, const std::string& label, std::string& mountPoint);

}  // namespace tovak

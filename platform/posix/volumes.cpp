/*
 * Lists volumes from the label links under /dev and this process's mount table.
 */
#include "platform/volumes.h"

namespace tovak {

std::vector<VolumeInfo> ListVolumes() { return ListVolumesFrom("/dev/disk/by-label", "/proc/self/mounts"); }

}  // namespace tovak

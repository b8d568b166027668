/*
 * Lists labelled, mounted volumes by matching each label link's resolved device against the
 * devices named in a mount table. Escapes in both sources are decoded first, and device paths are
 * resolved through links so the two sides compare equal. The result is sorted by label, and
 * FindVolumeByLabel searches that list linearly.
 */
#include "platform/volumes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/open_file.h"

namespace tovak {

namespace fs = std::filesystem;

namespace {

// Gives -1 for a non-hex character, so callers check both digits before combining them.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// udev writes unsafe bytes of a label as "\xHH" in the link name.
std::string DecodeUdevName(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    // Needs four characters from i on; "My\x20Disk" becomes "My Disk", and a malformed escape is
    // copied byte by byte.
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && HexValue(name[i + 2]) >= 0 &&
        HexValue(name[i + 3]) >= 0) {
      out += static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3]));
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

// The mount table writes blanks and the like in octal ("\040").
std::string DecodeMountField(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // The first digit is limited to 0-3 so the value fits in a byte: "\040" gives 0*64+4*8+0 = 32,
    // a blank.
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
        field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::string CanonicalDevice(const std::string& path) {
  std::error_code ec;
  // Follows symbolic links so a by-label link and its mount-table device compare equal; on error
  // the path is kept as given.
  fs::path canonical = fs::weakly_canonical(FileSystemPath(path), ec);
  return ec ? path : Utf8Path(canonical);
}

}  // namespace

std::vector<VolumeInfo> ListVolumesFrom(const std::string& byLabelFolder, const std::string& mountTable) {
  std::vector<VolumeInfo> volumes;
  std::error_code ec;
  // Without the label folder there is nothing to list, so the list is empty.
  if (!fs::is_directory(FileSystemPath(byLabelFolder), ec)) return volumes;

  // Device -> first mount point, from the mount table.
  std::vector<std::pair<std::string, std::string>> mounts;
  std::ifstream table(FileSystemPath(mountTable));
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint;
    if (!(fields >> device >> mountPoint)) continue;
    device = DecodeMountField(device);
    if (device.empty() || device[0] != '/') continue;  // proc, tmpfs and the like carry no label
    mounts.emplace_back(CanonicalDevice(device), DecodeMountField(mountPoint));
  }

  // Stops at the first iteration error and keeps the volumes found so far.
  for (fs::directory_iterator it(FileSystemPath(byLabelFolder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string device = CanonicalDevice(Utf8Path(it->path()));
    const auto mount = std::find_if(mounts.begin(), mounts.end(),
                                    [&](const auto& entry) { return entry.first == device; });
    if (mount == mounts.end()) continue;  // not mounted: nothing to reach through it
    volumes.push_back({DecodeUdevName(Utf8Path(it->path().filename())), mount->second});
  }
  std::sort(volumes.begin(), volumes.end(),
            [](const VolumeInfo& a, const VolumeInfo& b) { return a.label < b.label; });
  return volumes;
}

// Labels compare case-sensitively; on no match mountPoint is left untouched.
bool FindVolumeByLabel(const std::vector<VolumeInfo>& volumes, const std::string& label, std::string& mountPoint) {
  for (const VolumeInfo& volume : volumes) {
    if (volume.label == label) {
      mountPoint = volume.mountPoint;
      return true;
    }
  }
  return false;
}

}  // namespace tovak

/*
 * Finds the library among the modules loaded into the process by its file name, then reads its
 * version back by parsing the ELF section header table of that file on disk, looking for the
 * ".tovak_version" section that starts with a magic tag. The same file also places that block into
 * the section, so each binary linking it carries the identity. ElfFile bounds every read by the
 * file size and decodes numbers in the file's byte order. SectionTable::Load must succeed before
 * Entry or NameIs is used. LoadModuleVersion walks the entries and stops at the first section with
 * the right name and size.
 */
#include "platform/module_version.h"

#include <link.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "module_identity.h"
#include "platform/open_file.h"

namespace tovak {

const char kLibraryFileName[] = "libTovakOMF.so";

namespace {

// Must match the name given in the section attribute on kEmbeddedVersion below.
constexpr char kVersionSection[] = ".tovak_version";
// Compared with the first eight bytes of the section's contents before any field is trusted;
// kEmbeddedVersion starts with the same eight characters.
constexpr char kVersionMagic[8] = {'T', 'V', 'K', 'V', 'E', 'R', '0', '1'};

// The block the library carries in its own section. Texts are NUL-padded.
struct EmbeddedVersion {
  char magic[8];
  // Stored in the byte order of the machine that built the file, so readers decode it with the
  // file's byte order, not this host's.
  uint16_t fileVersion[4];
  char productName[64];
  char companyName[64];
  char legalNotice[128];
};

// sizeof a string literal includes its terminator, so a text may fill its field exactly only with
// the NUL included; FixedText still stops at the field width.
static_assert(sizeof(TOVAK_PRODUCT_NAME) <= sizeof(EmbeddedVersion::productName));
static_assert(sizeof(TOVAK_COMPANY_NAME) <= sizeof(EmbeddedVersion::companyName));
static_assert(sizeof(TOVAK_LEGAL_NOTICE) <= sizeof(EmbeddedVersion::legalNotice));

// The only place the identity is written down; `used` keeps it in every
// binary that links this file, among them the plug-in library.
[[gnu::used, gnu::section(".tovak_version")]] const EmbeddedVersion kEmbeddedVersion = {
    {'T', 'V', 'K', 'V', 'E', 'R', '0', '1'},
    {TOVAK_VERSION_MAJOR, TOVAK_VERSION_MINOR, TOVAK_VERSION_BUILD, TOVAK_VERSION_REVISION},
    TOVAK_PRODUCT_NAME,
    TOVAK_COMPANY_NAME,
    TOVAK_LEGAL_NOTICE,
};

// Reads little- or big-endian numbers from a file without trusting any
// offset it holds: every read is checked against the file's size.
class ElfFile {
 public:
  // A file that cannot be opened keeps size 0, so every nonempty Read fails.
  explicit ElfFile(const std::string& path) : in_(FileSystemPath(path), std::ios::binary) {
    if (in_) {
      in_.seekg(0, std::ios::end);
      const auto end = in_.tellg();
      // tellg gives -1 on failure; that and an empty file both leave size 0.
      size_ = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
  }

  uint64_t size() const { return size_; }

  bool Read(uint64_t offset, void* out, uint64_t count) {
    // Written as count > size_ - offset after checking offset, so the sum is never computed and
    // cannot wrap.
    if (offset > size_ || count > size_ - offset) return false;
    // Clears eof or fail left by an earlier short read; otherwise the seek and read would do
    // nothing.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
    return static_cast<uint64_t>(in_.gcount()) == count;
  }

  void SetBigEndian(bool big) { big_ = big; }

  // Little-endian takes the last byte first, so bytes {0x34, 0x12} give 0x1234; big-endian takes
  // them in order.
  uint64_t Number(const uint8_t* bytes, size_t width) const {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
      const size_t index = big_ ? i : width - 1 - i;
      value = (value << 8) | bytes[index];
    }
    return value;
  }

 private:
  std::ifstream in_;
  uint64_t size_ = 0;
  bool big_ = false;
};

// Only the section header fields this lookup needs, widened to 64 bits for both ELF classes.
struct SectionHeader {
  uint32_t name = 0;
  uint32_t type = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
  uint32_t link = 0;
};

// Section type whose contents occupy no bytes in the file, so there is nothing to read.
constexpr uint32_t kSectionNoBits = 8;

class SectionTable {
 public:
  explicit SectionTable(ElfFile& file) : file_(file) {}

  bool Load() {
    uint8_t ident[16];
    // ident[4] is the class (1 for 32-bit, 2 for 64-bit) and ident[5] the data encoding (1 little,
    // 2 big); any other value is rejected.
    if (!file_.Read(0, ident, sizeof ident) || std::memcmp(ident, "\x7f" "ELF", 4) != 0) return false;
    if (ident[4] != 1 && ident[4] != 2) return false;
    if (ident[5] != 1 && ident[5] != 2) return false;
    wide_ = ident[4] == 2;
    file_.SetBigEndian(ident[5] == 2);

    uint8_t header[64];
    // The 64-bit header is 64 bytes and the 32-bit header 52; the table offset and the last three
    // 16-bit fields (entry size, count, name-table index) sit at different offsets in each.
    const size_t headerSize = wide_ ? 64 : 52;
    if (!file_.Read(0, header, headerSize)) return false;
    tableOffset_ = wide_ ? file_.Number(header + 40, 8) : file_.Number(header + 32, 4);
    entrySize_ = file_.Number(header + (wide_ ? 58 : 46), 2);
    count_ = file_.Number(header + (wide_ ? 60 : 48), 2);
    uint64_t namesIndex = file_.Number(header + (wide_ ? 62 : 50), 2);
    // An entry smaller than a full section header of its class, 64 or 40 bytes, would let Entry
    // read past it.
    if (entrySize_ < (wide_ ? 64u : 40u)) return false;

    // Very large tables keep their true count and name index in entry 0.
    SectionHeader first;
    if (!Entry(0, first, /*checkCount=*/false)) return false;
    if (count_ == 0) count_ = first.size;
    if (namesIndex == 0xffff) namesIndex = first.link;
    // Rejects a table with more entries than the file could hold.
    if (count_ == 0 || count_ > file_.size() / entrySize_) return false;
    // The name table's header is kept in names_, which NameIs reads names from.
    return Entry(namesIndex, names_);
  }

  bool Entry(uint64_t index, SectionHeader& section, bool checkCount = true) {
    if (checkCount && index >= count_) return false;
    uint8_t raw[64];
    const uint64_t width = wide_ ? 64 : 40;
    // Offsets come from the file: keep every sum inside it, never wrapping.
    if (index > file_.size() / entrySize_) return false;
    const uint64_t at = index * entrySize_;
    // tableOffset_ is checked against the size first, so the subtraction cannot wrap; Read then
    // checks the full entry width.
    if (tableOffset_ > file_.size() || at > file_.size() - tableOffset_) return false;
    if (!file_.Read(tableOffset_ + at, raw, width)) return false;
    section.name = static_cast<uint32_t>(file_.Number(raw, 4));
    section.type = static_cast<uint32_t>(file_.Number(raw + 4, 4));
    // In the 64-bit header, flags and address are 8-byte fields, so offset and size sit later than
    // in the 32-bit header.
    section.offset = wide_ ? file_.Number(raw + 24, 8) : file_.Number(raw + 16, 4);
    section.size = wide_ ? file_.Number(raw + 32, 8) : file_.Number(raw + 20, 4);
    section.link = static_cast<uint32_t>(file_.Number(raw + (wide_ ? 40 : 24), 4));
    return true;
  }

  // Whether the section's name is `wanted`, read from the name table.
  bool NameIs(const SectionHeader& section, const char* wanted) {
    const uint64_t length = std::strlen(wanted) + 1;  // with its terminator
    // The wanted name and its terminator must fit inside the name table, and the terminator is
    // compared too, so a longer name with the same prefix does not match.
    if (section.name >= names_.size || length > names_.size - section.name) return false;
    std::vector<char> name(length);
    return file_.Read(names_.offset + section.name, name.data(), length) &&
           std::memcmp(name.data(), wanted, length) == 0;
  }

  uint64_t count() const { return count_; }

 private:
  ElfFile& file_;
  bool wide_ = false;
  uint64_t tableOffset_ = 0;
  uint64_t entrySize_ = 0;
  uint64_t count_ = 0;
  SectionHeader names_;
};

// strnlen stops at width, so a field filled to its end with no NUL still gives a bounded string.
std::string FixedText(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

struct ModuleSearch {
  std::string_view fileName;
  std::string path;
};

// Callback for dl_iterate_phdr: returning nonzero stops the walk, so the first module whose last
// path component equals the wanted name exactly, case included, wins.
int MatchModule(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<ModuleSearch*>(data);
  if (!info->dlpi_name || !*info->dlpi_name) return 0;  // the program itself
  const std::string_view path(info->dlpi_name);
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name != search->fileName) return 0;
  search->path = std::string(path);
  return 1;
}

}  // namespace

std::string FindLoadedModule(std::string_view fileName) {
  ModuleSearch search{fileName, {}};
  if (fileName.empty()) return {};
  dl_iterate_phdr(MatchModule, &search);
  return search.path;
}

bool LoadModuleVersion(const std::string& modulePath, ModuleVersion& version) {
  // Reset first so every failing return leaves the all-zero, empty result; the fields are filled
  // only on the success path.
  version = ModuleVersion{};
  if (modulePath.empty()) return false;
  ElfFile file(modulePath);
  SectionTable table(file);
  if (!table.Load()) return false;

  // Entry 0 is the reserved null section, so the walk starts at 1.
  for (uint64_t i = 1; i < table.count(); ++i) {
    SectionHeader section;
    if (!table.Entry(i, section)) return false;
    // Sections too small to hold the block are skipped before their names are read.
    if (section.type == kSectionNoBits || section.size < sizeof(EmbeddedVersion)) continue;
    if (!table.NameIs(section, kVersionSection)) continue;
    EmbeddedVersion block;
    // Once the name matches, a short read or a wrong magic ends the search with false instead of
    // trying later sections.
    if (!file.Read(section.offset, &block, sizeof block)) return false;
    if (std::memcmp(block.magic, kVersionMagic, sizeof kVersionMagic) != 0) return false;
    // Only the numbers need the file's byte order; the magic and texts are plain bytes.
    for (size_t k = 0; k < 4; ++k)
      version.fileVersion[k] = static_cast<uint16_t>(
          file.Number(reinterpret_cast<const uint8_t*>(&block.fileVersion[k]), sizeof(uint16_t)));
    version.productName = FixedText(block.productName, sizeof block.productName);
    version.companyName = FixedText(block.companyName, sizeof block.companyName);
    version.legalNotice = FixedText(block.legalNotice, sizeof block.legalNotice);
    return true;
  }
  return false;
}

}  // namespace tovak

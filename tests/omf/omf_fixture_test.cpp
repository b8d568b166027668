// The reader on containers built byte by byte: both TOC forms, both
// container byte orders, OMF values in either order, extended labels,
// trailing bytes, multi-segment values, and damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "bento_fixture.h"
#include "omf/toolkit/omf_toolkit.h"
#include "support/test_support.h"

namespace {

using tovak::test::BentoFixture;

// Object id of the single mob, and also the key its reference in the header's mob array carries,
// written in container byte order.
constexpr uint32_t kMob = 0x10100;

// One file shape: TOC form 1 or 2, byte order of container numbers, byte order of OMF values
// (chosen by the 'MM'/'II' ByteOrder value, apart from the container's order), 48-byte label or
// not, and how many junk bytes follow the label.
struct Layout {
  int format;            // TOC form
  bool containerBE;
  bool omfBE;
  bool extendedLabel;
  size_t junk;
};

// A header and one composition mob with a name in four segments and a
// MobID in three.
std::vector<uint8_t> MakeFile(const Layout& l) {
  BentoFixture f(l.format, l.containerBE);
  bool v2 = l.format == 2;
  const std::vector<uint8_t> order = l.omfBE ? std::vector<uint8_t>{'M', 'M'} : std::vector<uint8_t>{'I', 'I'};
  // c32 writes container-order numbers such as reference keys, and o32 writes OMF-order values
  // such as counts and UID words, so every mix of the two orders is exercised.
  auto c32 = [&](uint32_t v) { return BentoFixture::U32(v, l.containerBE); };
  auto o32 = [&](uint32_t v) { return BentoFixture::U32(v, l.omfBE); };
  // The mob array starts with a 2-byte element count of 1 in OMF order, followed by kMob's key.
  std::vector<uint8_t> mobs = BentoFixture::U16(1, l.omfBE);
  auto key = c32(kMob);
  mobs.insert(mobs.end(), key.begin(), key.end());
  // With these zeros a format 1 array is 2 + 8 = 10 bytes long, against 2 + 4 = 6 bytes in format
  // 2.
  if (!v2) mobs.insert(mobs.end(), 4, 0);  // 1.x references: id, then a key
  std::vector<uint8_t> uid;
  // Three 32-bit UID words, 12 bytes stored in 3 segments: a prefix of 0xFFFFFFFF that reads back
  // as -1, a major of 1234567 and a minor of 89.
  for (uint32_t w : {0xFFFFFFFFu, 1234567u, 89u}) {
    auto b = o32(w);
    uid.insert(uid.end(), b.begin(), b.end());
  }
  std::string name = "A composition with a long name";
  std::vector<uint8_t> nameBytes(name.begin(), name.end());
  // The terminating NUL makes 31 bytes, which are split over 4 segments.
  nameBytes.push_back(0);
  // The 1.x branch writes the same header and mob under 1.x property and type names, and adds a
  // UsageCode of 0.
  if (v2) {
    // A single piece of at most 4 bytes becomes an immediate value, so the class tags never reach
    // the data area.
    f.Value(1, "OMFI:OOBJ:ObjClass", "omfi:ClassID", {'H', 'E', 'A', 'D'});
    f.Value(1, "OMFI:HEAD:ByteOrder", "omfi:Int16", order);
    f.Value(1, "OMFI:HEAD:Mobs", "omfi:ObjRefArray", mobs, 2);
    f.Value(kMob, "OMFI:OOBJ:ObjClass", "omfi:ClassID", {'C', 'M', 'O', 'B'});
    f.Value(kMob, "OMFI:MOBJ:MobID", "omfi:UID", uid, 3);
    f.Value(kMob, "OMFI:MOBJ:Name", "omfi:String", nameBytes, 4);
  } else {
    f.Value(1, "OMFI:ObjID", "omfi:ObjectTag", {'H', 'E', 'A', 'D'});
    f.Value(1, "OMFI:ByteOrder", "omfi:Short", order);
    f.Value(1, "OMFI:ObjectSpine", "omfi:ObjRefArray", mobs, 2);
    f.Value(kMob, "OMFI:ObjID", "omfi:ObjectTag", {'M', 'O', 'B', 'J'});
    f.Value(kMob, "OMFI:MOBJ:MobID", "omfi:UID", uid, 3);
    f.Value(kMob, "OMFI:CPNT:Name", "omfi:String", nameBytes, 4);
    f.Value(kMob, "OMFI:MOBJ:UsageCode", "omfi:UsageCodeType", o32(0));
  }
  return f.Build(l.extendedLabel, l.junk);
}

// Begins a session and opens the path. The destructor closes the file only when the open
// succeeded, then ends the session, so a failed open still releases the session; status keeps the
// open's result.
class OmfFile {
 public:
  explicit OmfFile(const std::string& path) {
    omfsBeginSession(nullptr, &session);
    status = omfsOpenFile(path.c_str(), session, &file);
  }
  ~OmfFile() {
    if (file) omfsCloseFile(file);
    omfsEndSession(session);
  }
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
  omfErr_t status = 0;
};

// Each layout is written to the same path and reopened, and all of them must yield the same single
// composition mob.
TEST(OmfFixture, EveryLayoutReadsTheSameMob) {
  const Layout layouts[] = {
      {2, false, false, false, 0}, {2, true, true, false, 0},   {2, true, false, false, 0},
      {2, false, true, false, 0},  {2, false, false, true, 0},  {2, true, true, true, 0},
      {2, false, false, false, 10}, {1, false, false, false, 0}, {1, true, true, false, 0},
      {1, true, false, false, 7},
  };
  tovak::test::TempDir dir;
  for (const Layout& l : layouts) {
    SCOPED_TRACE("format " + std::to_string(l.format) + " containerBE " + std::to_string(l.containerBE) +
                 " omfBE " + std::to_string(l.omfBE) + " extended " + std::to_string(l.extendedLabel) +
                 " junk " + std::to_string(l.junk));
    auto path = dir / "f.omf";
    tovak::test::WriteFileBytes(path, MakeFile(l));
    OmfFile f(path.string());
    ASSERT_EQ(f.status, OM_ERR_NONE);
    omfFileRev_t rev;
    ASSERT_EQ(omfsFileGetRev(f.file, &rev), OM_ERR_NONE);
    // The file revision follows the TOC form: format 2 reads as 2.x, format 1 as 1.x.
    EXPECT_EQ(rev, l.format == 2 ? kOmfRev2x : kOmfRev1x);
    omfNumSlots_t n = 0;
    ASSERT_EQ(omfiGetNumMobs(f.file, kOmfCompMob, &n), OM_ERR_NONE);
    ASSERT_EQ(n, 1);
    omfIterHdl_t it = nullptr;
    ASSERT_EQ(omfiIteratorAlloc(f.file, &it), OM_ERR_NONE);
    omfMobObj_t mob;
    ASSERT_EQ(omfiGetNextMob(it, nullptr, &mob), OM_ERR_NONE);
    // A second call must report the end, so the file holds exactly one mob.
    EXPECT_EQ(omfiGetNextMob(it, nullptr, &mob), OM_ERR_NO_MORE_OBJECTS);
    omfiIteratorDispose(f.file, it);
    EXPECT_TRUE(omfiIsACompositionMob(f.file, mob, nullptr));
    omfUID_t id;
    char name[64];
    ASSERT_EQ(omfiMobGetInfo(f.file, mob, &id, sizeof name, name, nullptr, nullptr), OM_ERR_NONE);
    EXPECT_STREQ(name, "A composition with a long name");
    // The stored 0xFFFFFFFF word comes back through the signed prefix as -1.
    EXPECT_EQ(id.prefix, -1);
    EXPECT_EQ(id.major, 1234567u);
    EXPECT_EQ(id.minor, 89u);
    // An 8-byte buffer holds 7 characters and the NUL, so the name comes back cut to "A compo"
    // rather than failing.
    char small[8];
    ASSERT_EQ(omfiMobGetInfo(f.file, mob, nullptr, sizeof small, small, nullptr, nullptr), OM_ERR_NONE);
    EXPECT_STREQ(small, "A compo");
    // Absent property: its own status.
    omfRational_t rate;
    // A property that is absent and an array index past the end each return their own status.
    EXPECT_EQ(omfsReadRational(f.file, mob, OMFI_MDFL_SampleRate, &rate), OM_ERR_PROP_NOT_PRESENT);
    omfObject_t none;
    EXPECT_EQ(omfsGetNthObjRefArray(f.file, mob, OMFI_MOBJ_Slots, &none, 1), OM_ERR_NO_SUCH_ELEMENT);
  }
}

TEST(OmfFixture, DamagedFilesFailWithAClearStatus) {
  tovak::test::TempDir dir;
  // The base file is format 2 and little-endian with no junk, so its 24-byte label is the last 24
  // bytes and its fields can be patched at fixed distances from the end.
  const std::vector<uint8_t> good = MakeFile({2, false, false, false, 0});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    omfErr_t expected;
  };
  std::vector<Case> cases;
  cases.push_back({"empty file", {}, OM_ERR_NOT_CONTAINER});
  // Twenty bytes are fewer than a 24-byte label.
  cases.push_back({"shorter than a label", std::vector<uint8_t>(good.end() - 20, good.end()), OM_ERR_NOT_CONTAINER});
  auto badMagic = good;
  // Flips the label's first byte, which breaks its magic.
  badMagic[badMagic.size() - 24] ^= 0xFF;
  cases.push_back({"bad magic", badMagic, OM_ERR_NOT_CONTAINER});
  auto major3 = good;
  // Label byte 12, the byte the writer sets to 1 or 2 by TOC form in little-endian files, is set
  // to 3.
  major3[major3.size() - 12] = 3;
  cases.push_back({"container version 3", major3, OM_ERR_BAD_LABEL});
  auto tocPastLabel = good;
  // The top byte of tocSize is set to 0x7F, which makes the table about 2 GiB and carries it far
  // past the label.
  tocPastLabel[tocPastLabel.size() - 1] = 0x7F;  // tocSize high byte
  cases.push_back({"TOC running into the label", tocPastLabel, OM_ERR_BAD_LABEL});
  auto badCode = good;
  // Reads tocOffset from label bytes 16 to 18, little-endian. Three bytes are enough for a file
  // this small.
  size_t tocOffset = good[good.size() - 8] | (good[good.size() - 7] << 8) | (good[good.size() - 6] << 16);
  // The first table byte becomes 0x10, a code the reader rejects as reserved.
  badCode[tocOffset] = 0x10;
  cases.push_back({"reserved TOC code", badCode, OM_ERR_BAD_TOC});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto path = dir / "bad.omf";
    tovak::test::WriteFileBytes(path, c.bytes);
    OmfFile f(path.string());
    EXPECT_EQ(f.status, c.expected);
    // Each failure must leave no handle, so the destructor only ends the session.
    EXPECT_EQ(f.file, nullptr);
    char text[256];
    // Every status must come with a readable message of more than 10 characters.
    omfsGetExpandedErrorString(nullptr, f.status, sizeof text, text);
    EXPECT_GT(std::strlen(text), 10u);
  }
}

// Only regular files are opened: a folder would read as an endless stream and
// a pipe would block the reader for ever.
TEST(OmfFixture, PathsThatAreNoFileAreRefusedAtOnce) {
  tovak::test::TempDir dir;
  std::vector<std::string> paths = tovak::test::PathsOfNoRegularFile(dir);
  ASSERT_FALSE(paths.empty());
  // The directory itself and a path that does not exist join the other non-regular paths, and all
  // of them must fail with the same open status.
  paths.push_back(tovak::test::Utf8(dir.path()));
  paths.push_back(tovak::test::Utf8(dir / "none.omf"));
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    OmfFile f(path);
    EXPECT_EQ(f.status, OM_ERR_OPEN_FAILED);
    EXPECT_EQ(f.file, nullptr);
  }
}

// Walks what a reader can reach; used on damaged files, where any status is
// acceptable but a crash, a hang or a read outside the file is not.
void WalkEverything(omfHdl_t file) {
  // Every status is ignored, and each loop stops at the first status other than OM_ERR_NONE.
  omfIterHdl_t it = nullptr;
  omfiIteratorAlloc(file, &it);
  omfMobObj_t mob;
  while (omfiGetNextMob(it, nullptr, &mob) == OM_ERR_NONE) {
    char name[64];
    omfUID_t id;
    omfiMobGetInfo(file, mob, &id, sizeof name, name, nullptr, nullptr);
    omfIterHdl_t pit = nullptr;
    omfiIteratorAlloc(file, &pit);
    omfProperty_t p;
    while (omfiGetNextProperty(pit, mob, &p, nullptr) == OM_ERR_NONE) {
      int32_t v;
      // Each property is read as an Int32 whatever its type, so reads of the wrong size are
      // exercised too.
      omfsReadInt32(file, mob, p, &v);
      omfiGetPropertyName(file, p, sizeof name, name);
    }
    omfiIteratorDispose(file, pit);
  }
  omfiIteratorDispose(file, it);
}

// For both forms, every prefix of the good file (lengths 0 to size-1) is opened and walked, and
// then every single byte is altered with a mask that changes with its position.
TEST(OmfFixture, TruncatedAndFlippedFilesNeverCrash) {
  tovak::test::TempDir dir;
  for (int format : {1, 2}) {
    const std::vector<uint8_t> good = MakeFile({format, false, false, false, 0});
    auto path = dir / "t.omf";
    for (size_t len = 0; len < good.size(); ++len) {
      tovak::test::WriteFileBytes(path, std::vector<uint8_t>(good.begin(), good.begin() + len));
      OmfFile f(path.string());
      if (f.file) WalkEverything(f.file);
    }
    for (size_t i = 0; i < good.size(); ++i) {
      auto bytes = good;
      bytes[i] ^= static_cast<uint8_t>(0x55 + i);
      tovak::test::WriteFileBytes(path, bytes);
      OmfFile f(path.string());
      if (f.file) WalkEverything(f.file);
    }
  }
}

TEST(OmfConversions, EditRateTruncationAndTimecode) {
  omfPosition_t out = 0;
  // 25 frames at 25 fps is one second: 48000 samples.
  ASSERT_EQ(omfiConvertEditRate({25, 1}, 25, {48000, 1}, kOmfRoundFloor, &out), OM_ERR_NONE);
  EXPECT_EQ(out, 48000);
  // 1 frame at 29.97 in 44.1 kHz is 1471.47...: rounded once, at the end.
  ASSERT_EQ(omfiConvertEditRate({2997, 100}, 1, {44100, 1}, kOmfRoundFloor, &out), OM_ERR_NONE);
  EXPECT_EQ(out, 1471);
  ASSERT_EQ(omfiConvertEditRate({2997, 100}, 1, {44100, 1}, kOmfRoundNearest, &out), OM_ERR_NONE);
  EXPECT_EQ(out, 1471);
  ASSERT_EQ(omfiConvertEditRate({2997, 100}, -1, {44100, 1}, kOmfRoundFloor, &out), OM_ERR_NONE);
  EXPECT_EQ(out, -1472);
  // A rate numerator of 0 is refused rather than divided by.
  EXPECT_EQ(omfiConvertEditRate({0, 1}, 1, {44100, 1}, kOmfRoundFloor, &out), OM_ERR_ZERO_RATE);

  int32_t v = 0;
  EXPECT_EQ(omfsTruncInt64toInt32(-5, &v), OM_ERR_NONE);
  EXPECT_EQ(v, -5);
  // 0xFFFFFFFF is accepted and 0x100000000 overflows, so the limit is the 32-bit width.
  EXPECT_EQ(omfsTruncInt64toInt32(0xFFFFFFFFll, &v), OM_ERR_NONE);
  EXPECT_EQ(omfsTruncInt64toInt32(0x100000000ll, &v), OM_ERR_INT_OVERFLOW);

  omfTimecode_t tc;
  // 3600 seconds at 25 fps is frame 90000.
  ASSERT_EQ(omfsStringToTimecode("01:00:00:00", {25, 1}, &tc), OM_ERR_NONE);
  EXPECT_EQ(tc.startFrame, 90000);
  // The ';' marks drop frame: minute 1 skips labels 00 and 01, so 00:01:00;02 directly follows
  // frame 1799 and is frame 1800.
  ASSERT_EQ(omfsStringToTimecode("00:01:00;02", {2997, 100}, &tc), OM_ERR_NONE);
  EXPECT_EQ(tc.startFrame, 1800);
  EXPECT_EQ(tc.drop, kOmfTcDrop);
  // At 25 fps the frame field runs from 00 to 24, so 25 is rejected.
  EXPECT_EQ(omfsStringToTimecode("00:00:00:25", {25, 1}, &tc), OM_ERR_BAD_TIMECODE);
  EXPECT_EQ(omfsStringToTimecode("garbage", {25, 1}, &tc), OM_ERR_BAD_TIMECODE);
}

}  // namespace

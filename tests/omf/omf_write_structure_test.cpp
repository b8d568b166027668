// Our files against the toolkit-written samples: every property we write on
// an object of a class carries the name and type the samples use on objects
// of that class in the same revision. And the calls' refusals: bad order,
// closed handles, duplicate tracks, 1.x numbers beyond 32 bits, bad paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "omf/toolkit/omf_handles.h"
#include "omf/objects/omf_object_file.h"
#include "omf/toolkit/omf_toolkit.h"
#include "omf/toolkit/omf_toolkit_create.h"
#include "support/test_support.h"

namespace tovak::omf {
namespace {

using Shape = std::tuple<std::string, std::string, std::string>;  // class, property, type

// Collects (class, property, type) names over all user properties of all objects in a file. A file
// that fails to open gives an empty set, which the test rejects.
std::set<Shape> ShapesOf(const std::string& path) {
  std::set<Shape> out;
  OmfObjectFile f;
  std::string detail;
  if (f.Open(path, &detail) != OM_ERR_NONE) return out;
  BentoContainer& b = f.container();
  for (uint32_t id : b.objectIds()) {
    std::string cls = f.ClassOf(id);
    // Objects without a class are skipped.
    if (cls.empty()) continue;
    // The two audio descriptors share their descriptor properties; the 1.x
    // samples happen to show a locator only on AIFD.
    if (cls == "WAVD" || cls == "AIFD") cls = "audio descriptor";
    for (const BentoValue& v : b.ObjectValues(id))
      if (v.property >= kBentoFirstUserId) out.emplace(cls, b.PropertyName(v.property), b.TypeName(v.type));
  }
  return out;
}

// A file with every kind of object the export writes.
void WriteEveryKind(const std::string& path, omfFileRev_t revision) {
  omfProductIdentification_t id;
  id.companyName = "Ferrowin Ltd";
  id.productName = "TOVAK OMF Interchange";
  id.productID = -1609;
  omfSessionHdl_t session;
  ASSERT_EQ(omfsBeginSession(&id, &session), OM_ERR_NONE);
  omfHdl_t file;
  ASSERT_EQ(omfsCreateFile(path.c_str(), session, revision, &file), OM_ERR_NONE);
  omfDDefObj_t sound;
  ASSERT_TRUE(omfiDatakindLookup(file, "omfi:data:Sound", &sound, nullptr));
  omfRational_t rate{44100, 1};
  omfMobObj_t master, fileMob, ext, comp;
  ASSERT_EQ(omfmMasterMobNew(file, "m", true, &master), OM_ERR_NONE);
  ASSERT_EQ(omfiMobAppendComment(file, master, "Soundroll", "Tape  Unknown"), OM_ERR_NONE);
  // Embeds one WAVE and one AIFC media, as tracks 1 and 2 of the same master.
  for (const char* codec : {"WAVE", "AIFC"}) {
    ASSERT_EQ(omfmFileMobNew(file, "f", rate, codec, &fileMob), OM_ERR_NONE);
    omfMediaHdl_t media;
    ASSERT_EQ(omfmAudioMediaCreate(file, master, codec[0] == 'W' ? 1 : 2, fileMob, rate,
                                   kOmfCompressionEnable, 16, 1, &media),
              OM_ERR_NONE);
    // 20 zero bytes are 10 mono 16-bit frames, matching the count of 10.
    uint8_t samples[20] = {};
    ASSERT_EQ(omfmWriteRawData(media, 10, samples, sizeof samples), OM_ERR_NONE);
    ASSERT_EQ(omfmMediaClose(media), OM_ERR_NONE);
  }
  ASSERT_EQ(omfmFileMobNew(file, "e", rate, "WAVE", &ext), OM_ERR_NONE);
  ASSERT_EQ(omfmMobAddNilReference(file, ext, 1, 100, sound, rate), OM_ERR_NONE);
  // The Unix locator is written in both revisions; 2.x also gets a network locator.
  ASSERT_EQ(omfmMobAddUnixLocator(file, ext, 1, "/media/e.wav"), OM_ERR_NONE);
  if (revision == kOmfRev2x) {
    ASSERT_EQ(omfmMobAddNetworkLocator(file, ext, 1, "file:///e.wav"), OM_ERR_NONE);
  }
  ASSERT_EQ(omfiCompMobNew(file, "c", true, &comp), OM_ERR_NONE);
  omfSegObj_t seq, fill, clip;
  ASSERT_EQ(omfiSequenceNew(file, sound, &seq), OM_ERR_NONE);
  ASSERT_EQ(omfiMobAppendNewTrack(file, comp, rate, seq, 0, 1, "A1", nullptr), OM_ERR_NONE);
  ASSERT_EQ(omfiFillerNew(file, sound, 5, &fill), OM_ERR_NONE);
  ASSERT_EQ(omfiSequenceAppendCpnt(file, seq, fill), OM_ERR_NONE);
  omfSourceRef_t ref;
  ASSERT_EQ(omfsReadUID(file, master, OMFI_MOBJ_MobID, &ref.sourceID), OM_ERR_NONE);
  ref.sourceTrackID = 1;
  ASSERT_EQ(omfiSourceClipNew(file, sound, 10, ref, &clip), OM_ERR_NONE);
  ASSERT_EQ(omfiSequenceAppendCpnt(file, seq, clip), OM_ERR_NONE);
  omfEffObj_t effect;
  omfCpntObj_t tran;
  ASSERT_EQ(omfeMonoAudioDissolveNew(file, 4, {}, {}, {}, &effect), OM_ERR_NONE);
  // A transition 4 long with its cut at 2, placed between the two 10-long clips.
  ASSERT_EQ(omfiTransitionNew(file, sound, 4, 2, effect, &tran), OM_ERR_NONE);
  ASSERT_EQ(omfiSequenceAppendCpnt(file, seq, tran), OM_ERR_NONE);
  ASSERT_EQ(omfiSourceClipNew(file, sound, 10, ref, &clip), OM_ERR_NONE);
  ASSERT_EQ(omfiSequenceAppendCpnt(file, seq, clip), OM_ERR_NONE);
  omfTimecode_t tc;
  ASSERT_EQ(omfsStringToTimecode("01:00:00:00", omfRational_t{25, 1}, &tc), OM_ERR_NONE);
  omfcSimpleTrackHdl_t t;
  // A 16-frame timecode track on track 2 of the composition.
  ASSERT_EQ(omfcSimpleTimecodeTrackNew(file, comp, 2, nullptr, omfRational_t{25, 1}, 16, tc, &t), OM_ERR_NONE);
  ASSERT_EQ(omfcSimpleTrackClose(t), OM_ERR_NONE);
  ASSERT_EQ(omfsCloseFile(file), OM_ERR_NONE);
  ASSERT_EQ(omfsEndSession(session), OM_ERR_NONE);
}

// Shapes no toolkit sample shows, for objects the samples have no example
// of (1.x attributes and 1.x network locators, our version text).
bool Unsampled(const Shape& s) {
  // True for shapes that are not checked against the samples.
  const auto& [cls, prop, type] = s;
  return cls == "ATTR" || cls == "ATTB" || prop == "OMFI:CPNT:Attributes" ||
         prop == "OMFI:IDNT:ProductVersionString" || prop == "OMFI:MOBJ:UserAttributes";
}

// For each revision, every shape of our file must appear in the union of the shapes of that
// revision's samples. Shapes found only in the samples are not required.
TEST(OmfWriteStructure, PropertyNamesAndTypesMatchTheToolkitSamples) {
  TOVAK_REQUIRE_SAMPLES();
  struct Rev {
    omfFileRev_t revision;
    std::vector<std::string> samples;
  };
  const Rev revs[] = {
      {kOmfRev2x, {"Simple2x", "Media2x", "SimpFX2x", "TstAttr2x", "rawRef", "Complx2x", "MkOMFLoc"}},
      {kOmfRev1x, {"Simple1x", "M2xF1x", "Complx1x", "SimpFX1x"}},
  };
  for (const Rev& rev : revs) {
    std::set<Shape> known;
    for (const std::string& s : rev.samples) {
      // ShapesOf must find shapes in each sample, or the comparison would check against nothing.
      auto shapes = ShapesOf(test::SamplePath("omf/" + s + ".omf").string());
      ASSERT_FALSE(shapes.empty()) << s;
      known.insert(shapes.begin(), shapes.end());
    }
    test::TempDir dir;
    std::string path = (dir / "ours.omf").string();
    WriteEveryKind(path, rev.revision);
    if (HasFatalFailure()) return;
    std::set<Shape> ours = ShapesOf(path);
    // Guards against our own file yielding only a few shapes.
    ASSERT_GT(ours.size(), 40u);
    for (const Shape& s : ours) {
      if (Unsampled(s)) continue;
      EXPECT_TRUE(known.count(s)) << "revision " << rev.revision << ": " << std::get<0>(s) << " "
                                  << std::get<1>(s) << " " << std::get<2>(s);
    }
  }
}

// --- refusals -------------------------------------------------------------------------

class CreateFixture : public ::testing::Test {
 protected:
  // Begins a session, creates `path` in the fixture's temporary folder and looks up Sound.
  // TearDown ends the session whenever one was begun.
  void Open(omfFileRev_t revision) {
    ASSERT_EQ(omfsBeginSession(nullptr, &session), OM_ERR_NONE);
    path = (dir / "x.omf").string();
    ASSERT_EQ(omfsCreateFile(path.c_str(), session, revision, &file), OM_ERR_NONE);
    ASSERT_TRUE(omfiDatakindLookup(file, "omfi:data:Sound", &sound, nullptr));
  }
  void TearDown() override {
    if (session) omfsEndSession(session);
  }
  test::TempDir dir;
  std::string path;
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
  omfDDefObj_t sound;
};

TEST_F(CreateFixture, RefusesBadCallsWithClearStatuses) {
  Open(kOmfRev2x);
  omfMobObj_t comp;
  ASSERT_EQ(omfiCompMobNew(file, "c", true, &comp), OM_ERR_NONE);
  // The byte order is fixed once objects exist.
  EXPECT_EQ(omfsFileSetDefaultByteOrder(file, 0x4D4D), OM_ERR_WRONG_ORDER);
  EXPECT_EQ(omfsFileSetDefaultByteOrder(file, 0x1234), OM_ERR_BAD_BYTE_ORDER);
  omfDDefObj_t kind;
  omfErr_t status = OM_ERR_NONE;
  EXPECT_FALSE(omfiDatakindLookup(file, "omfi:data:Smell", &kind, &status));
  EXPECT_EQ(status, OM_ERR_DATAKIND_NOT_FOUND);
  omfSegObj_t seq, seq2;
  ASSERT_EQ(omfiSequenceNew(file, sound, &seq), OM_ERR_NONE);
  ASSERT_EQ(omfiSequenceNew(file, sound, &seq2), OM_ERR_NONE);
  // 0xBAD is not a datakind object.
  EXPECT_EQ(omfiSequenceNew(file, omfDDefObj_t{0xBAD}, &seq2), OM_ERR_DATAKIND_NOT_FOUND);
  ASSERT_EQ(omfiMobAppendNewTrack(file, comp, omfRational_t{48000, 1}, seq, 0, 1, "", nullptr), OM_ERR_NONE);
  // Track ID 1 is already used on this mob.
  EXPECT_EQ(omfiMobAppendNewTrack(file, comp, omfRational_t{48000, 1}, seq2, 0, 1, "", nullptr),
            OM_ERR_DUPLICATE_TRACK);
  // A zero edit rate is refused.
  EXPECT_EQ(omfiMobAppendNewTrack(file, comp, omfRational_t{0, 1}, seq2, 0, 2, "", nullptr), OM_ERR_ZERO_RATE);
  // A transition needs a transition effect: a filler is none.
  omfSegObj_t filler;
  ASSERT_EQ(omfiFillerNew(file, sound, 10, &filler), OM_ERR_NONE);
  omfCpntObj_t tran;
  EXPECT_FALSE(IsValidTranEffect(file, filler, &status));
  EXPECT_EQ(omfiTransitionNew(file, sound, 10, 5, filler, &tran), OM_ERR_BAD_TRAN_EFFECT);
  // 0x7FFFFFF names no component object.
  EXPECT_EQ(omfiSequenceAppendCpnt(file, seq, omfCpntObj_t{0x7FFFFFF}), OM_ERR_WRONG_CLASS);
  // Media calls out of order.
  uint8_t buffer[8] = {};
  omfMediaHdl_t media = nullptr;
  omfMobObj_t fileMob;
  ASSERT_EQ(omfmFileMobNew(file, "f", omfRational_t{48000, 1}, "WAVE", &fileMob), OM_ERR_NONE);
  // An unknown codec is refused.
  EXPECT_EQ(omfmFileMobNew(file, "f", omfRational_t{48000, 1}, "MP3 ", &fileMob), OM_ERR_MEDIA_FORMAT);
  // The empty braces give no master mob.
  ASSERT_EQ(omfmAudioMediaCreate(file, {}, 1, fileMob, omfRational_t{48000, 1}, kOmfCompressionEnable, 16, 2,
                                 &media),
            OM_ERR_NONE);
  omfMediaHdl_t second = nullptr;
  // A second create on the same file mob while the first media is open is refused.
  EXPECT_EQ(omfmAudioMediaCreate(file, {}, 1, fileMob, omfRational_t{48000, 1}, kOmfCompressionEnable, 16, 2,
                                 &second),
            OM_ERR_WRONG_ORDER);
  omfAudioFormatEntry_t wrongSize[2];
  wrongSize[0].code = kOmfAFmtSampleSize;
  wrongSize[0].operand.sampleSize = 24;
  // 24-bit memory samples do not match the 16 bits given at create.
  EXPECT_EQ(omfmSetAudioMemFormat(media, wrongSize), OM_ERR_MEDIA_FORMAT);
  // Two stereo 16-bit frames do not fit 4 bytes.
  EXPECT_EQ(omfmWriteRawData(media, 2, buffer, 4), OM_ERR_DATA_SIZE);
  EXPECT_EQ(omfmWriteRawData(media, 2, buffer, 8), OM_ERR_NONE);
  ASSERT_EQ(omfmMediaClose(media), OM_ERR_NONE);
  // Writes on objects that are not there; a 2.x file has no 1.x name property.
  EXPECT_EQ(omfsWriteString(file, omfObject_t{0x7FFFFFF}, OMFI_MOBJ_Name, "x"), OM_ERR_BAD_OBJECT);
  EXPECT_EQ(omfsWriteString(file, seq, OMFI_CPNT_Name, "x"), OM_ERR_NOT_IMPLEMENTED);
  char text[200];
  // The expanded error text names the operation that failed.
  ASSERT_EQ(omfsGetExpandedErrorString(file, OM_ERR_NOT_IMPLEMENTED, sizeof text, text), OM_ERR_NONE);
  EXPECT_NE(std::string(text).find("writing a string property"), std::string::npos);
  // Closed handles.
  ASSERT_EQ(omfsCloseFile(file), OM_ERR_NONE);
  file = nullptr;
  // A null file handle is reported as not open.
  EXPECT_EQ(omfiCompMobNew(nullptr, "c", true, &comp), OM_ERR_FILE_NOT_OPEN);
  EXPECT_EQ(omfcSimpleTrackClose(nullptr), OM_ERR_NO_TRACK);
  // Only the magic field is set; a handle whose magic does not match is refused.
  omfcSimpleTrack_t damaged;
  damaged.magic = 0;
  omfLength_t length;
  EXPECT_EQ(omfcSimpleTrackGetLength(&damaged, &length), OM_ERR_NO_TRACK);
  OmfObjectFile r;
  std::string detail;
  // After all the refused calls, the closed file still opens in the reader.
  EXPECT_EQ(r.Open(path, &detail), OM_ERR_NONE) << detail;
}

// In a 1.x file, lengths must fit in a signed 32-bit value.
TEST_F(CreateFixture, OneXFilesRefuseNumbersBeyond32Bits) {
  Open(kOmfRev1x);
  omfSegObj_t clip;
  omfSourceRef_t ref;
  EXPECT_EQ(omfiSourceClipNew(file, sound, int64_t{1} << 32, ref, &clip), OM_ERR_INT_OVERFLOW);
  // 2^31 is one more than the largest signed 32-bit value, so it is refused as well.
  EXPECT_EQ(omfiFillerNew(file, sound, int64_t{1} << 31, &clip), OM_ERR_INT_OVERFLOW);
  int32_t l;
  EXPECT_EQ(omfsTruncInt64toInt32(int64_t{1} << 32, &l), OM_ERR_INT_OVERFLOW);
  omfMobObj_t fileMob;
  ASSERT_EQ(omfmFileMobNew(file, "f", omfRational_t{48000, 1}, "AIFC", &fileMob), OM_ERR_NONE);
  omfObject_t desc;
  ASSERT_EQ(omfsReadObjRef(file, fileMob, OMFI_MOBJ_PhysicalMedia, &desc), OM_ERR_NONE);
  // In 1.x, omfsWriteLength refuses 2^32 but accepts a small value.
  EXPECT_EQ(omfsWriteLength(file, desc, OMFI_MDFL_Length, int64_t{1} << 32), OM_ERR_INT_OVERFLOW);
  EXPECT_EQ(omfsWriteLength(file, desc, OMFI_MDFL_Length, 5000), OM_ERR_NONE);
}

// Checks that a failed create leaves a null handle, and that a file stopped by the size limit is
// removed on close.
TEST_F(CreateFixture, UnwritablePathAndOversizeLeaveNoFile) {
  ASSERT_EQ(omfsBeginSession(nullptr, &session), OM_ERR_NONE);
  omfHdl_t bad = nullptr;
  // The parent folder does not exist.
  EXPECT_EQ(omfsCreateFile((dir / "missing" / "x.omf").string().c_str(), session, kOmfRev2x, &bad),
            OM_ERR_CREATE_FAILED);
  EXPECT_EQ(bad, nullptr);
  // The IMA revision can be read, as the samples test shows, but a file cannot be created in it.
  EXPECT_EQ(omfsCreateFile((dir / "r1.omf").string().c_str(), session, kOmfRevIMA, &bad), OM_ERR_BAD_REVISION);
  // The user is told what stopped the writing: the size an OMF file can hold.
  const std::string tooLarge = omfsGetErrorString(OM_ERR_FILE_TOO_LARGE);
  EXPECT_NE(tooLarge.find("4 GB"), std::string::npos) << tooLarge;
  // -12345 is used as an unknown code.
  EXPECT_NE(tooLarge, omfsGetErrorString(-12345));  // a text of its own, not the one for unknown codes

  path = (dir / "big.omf").string();
  ASSERT_EQ(omfsCreateFile(path.c_str(), session, kOmfRev2x, &file), OM_ERR_NONE);
  // The limit is lowered so that the test need not write 4 GiB.
  file->writer->bento().file().SetSizeLimit(1 << 20);
  omfMobObj_t fileMob;
  ASSERT_EQ(omfmFileMobNew(file, "f", omfRational_t{48000, 1}, "WAVE", &fileMob), OM_ERR_NONE);
  omfMediaHdl_t media;
  ASSERT_EQ(omfmAudioMediaCreate(file, {}, 1, fileMob, omfRational_t{48000, 1}, kOmfCompressionEnable, 16, 1,
                                 &media),
            OM_ERR_NONE);
  // Each block is 262144 bytes, or 131072 mono 16-bit frames. The loop stops at the first error,
  // and its eight blocks, 2 MiB, exceed the 1 MiB limit.
  std::vector<uint8_t> block(262144);
  omfErr_t s = OM_ERR_NONE;
  for (int i = 0; i < 8 && !s; ++i) s = omfmWriteRawData(media, 131072, block.data(), 262144);
  EXPECT_EQ(s, OM_ERR_FILE_TOO_LARGE);
  ASSERT_TRUE(std::filesystem::exists(path));  // still being written
  // Media cut short cannot be finished, and neither can the file: closing
  // both answers the first failure and takes the partial file away.
  EXPECT_EQ(omfmMediaClose(media), OM_ERR_FILE_TOO_LARGE);
  EXPECT_EQ(omfsCloseFile(file), OM_ERR_FILE_TOO_LARGE);
  file = nullptr;
  // Closing removes the partial file.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tovak::omf

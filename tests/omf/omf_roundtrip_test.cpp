// Files written through the creation calls and read back through our reader:
// both revisions, both byte orders, a composition of several sound tracks
// with fillers, clips and dissolves, a timecode track, master and file mobs
// with locators and comments, and embedded WAVE and AIFC audio.
#include <gtest/gtest.h>

#include <bit>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "omf/objects/omf_object_file.h"
#include "omf/toolkit/omf_toolkit.h"
#include "omf/toolkit/omf_toolkit_create.h"
#include "support/test_support.h"

namespace tovak::omf {
namespace {

// One parameter set for the round trip: the file revision, whether OMF values are written
// big-endian, and the codec of the embedded media. The suite below runs every combination of the
// three, eight cases in all.
struct Case {
  omfFileRev_t revision;
  bool bigEndian;
  // Passed to omfmFileMobNew as the codec. The reader side treats "WAVE" as expecting a WAVD
  // descriptor and a 44-byte header, and any other value as AIFD with a 74-byte header.
  const char* codec;  // of the embedded media
};

// Named for the test list and failures; printing the bytes would read padding.
void PrintTo(const Case& c, std::ostream* os) {
  *os << (c.revision == kOmfRev2x ? "OMF 2.x" : "OMF 1.x") << ", " << (c.bigEndian ? "MM" : "II") << ", "
      << c.codec << " media";
}

// Builds the test-name suffix from the three fields, for example "Rev2MMWAVE" or "Rev0IIAIFC".
// Each Case in the list gives a distinct name, and 1.x files are labelled "Rev0".
std::string Name(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.revision == kOmfRev2x ? "Rev2" : "Rev0") +
         (info.param.bigEndian ? "MM" : "II") + info.param.codec;
}

// The export's sequence of calls, in small: media first, then the composition.
struct Written {
  // Mob IDs recorded while writing, so the reader can find the same mobs again with MobsWithID.
  omfUID_t embeddedMaster, externalFile, composition;
  std::vector<uint8_t> samples;  // as delivered to omfmWriteRawData
  // The defaults give 1001 × 2 × 2 = 4004 sample bytes. The odd frame count lets the write loop
  // use blocks of 500, 1 and 500.
  uint32_t channels = 2, frames = 1001;
};

// An ASSERT, so a failing call returns at once from the enclosing void function with the call's
// text as the message. The caller has to check HasFatalFailure afterwards.
#define OK(call) ASSERT_EQ((call), OM_ERR_NONE) << #call

// Writes the whole file and fills *out with the IDs and sample bytes that the test compares
// against. On a fatal failure it returns early and leaves the file partly written.
void WriteFile(const std::string& path, const Case& c, Written* out) {
  omfProductIdentification_t id;
  id.companyName = "Ferrowin Ltd";
  id.productName = "TOVAK OMF Interchange";
  id.productVersionString = "0.3.11.0";
  id.productID = -1609;
  omfSessionHdl_t session = nullptr;
  OK(omfsBeginSession(&id, &session));
  OK(omfmInit(session));
  omfHdl_t file = nullptr;
  OK(omfsCreateFile(path.c_str(), session, c.revision, &file));
  // Set before any object exists: the fixture test shows the same call refused with
  // OM_ERR_WRONG_ORDER once a composition mob has been created. 0x4D4D is used for big-endian and
  // 0x4949 for little-endian.
  OK(omfsFileSetDefaultByteOrder(file, c.bigEndian ? 0x4D4D : 0x4949));
  omfDDefObj_t sound;
  omfErr_t status = OM_ERR_NONE;
  // The one Sound datakind used for every track, filler, clip and transition below.
  ASSERT_TRUE(omfiDatakindLookup(file, "omfi:data:Sound", &sound, &status));
  const omfRational_t rate{48000, 1};
  bool is2x = c.revision == kOmfRev2x;

  // Embedded media: master mob, file mob, streamed samples.
  omfMobObj_t master, fileMob;
  // The embedded media's master mob. Its two comments are read back, as user attributes, at the
  // end of the test.
  OK(omfmMasterMobNew(file, "Take 1.wav", true, &master));
  OK(omfiMobAppendComment(file, master, "Soundroll", "Tape  Unknown"));
  OK(omfiMobAppendComment(file, master, "Recorder Tracks", "A1"));
  OK(omfsReadUID(file, master, OMFI_MOBJ_MobID, &out->embeddedMaster));
  OK(omfmFileMobNew(file, "Take 1.wav", rate, c.codec, &fileMob));
  omfMediaHdl_t media = nullptr;
  // Creates track 1 of the master: 16-bit samples in two channels. The handle stays open until
  // omfmMediaClose, and a second create on the same file mob while it is open is refused.
  OK(omfmAudioMediaCreate(file, master, 1, fileMob, rate, kOmfCompressionEnable, 16,
                          static_cast<int32_t>(out->channels), &media));
  omfAudioFormatEntry_t format[2];
  format[0].code = kOmfAFmtSampleSize;
  format[0].operand.sampleSize = 16;
  // Declares 16-bit samples in memory, matching the size given at create. The fixture test shows
  // that declaring 24 bits here fails with OM_ERR_MEDIA_FORMAT.
  OK(omfmSetAudioMemFormat(media, format));
  out->samples.resize(out->frames * out->channels * 2);
  // The pattern i*31+7, kept to its low byte, makes the two bytes of each sample differ. A byte
  // swap in the stored image therefore shows up in the comparison.
  for (size_t i = 0; i < out->samples.size(); ++i) out->samples[i] = uint8_t(i * 31 + 7);
  // Blocks of uneven size, as the host delivers them.
  uint32_t done = 0;
  // 500 + 1 + 500 = 1001 frames. The one-frame block sits between two large ones.
  for (uint32_t block : {500u, 1u, 500u}) {
    // The source offset is frames done × 4 bytes, for example 2000 after the first block. The byte
    // count must equal block × channels × 2, or the call fails with OM_ERR_DATA_SIZE.
    OK(omfmWriteRawData(media, static_cast<int32_t>(block), out->samples.data() + done * out->channels * 2,
                        static_cast<int32_t>(block * out->channels * 2)));
    done += block;
  }
  OK(omfmMediaClose(media));

  // External media: file mob with its format list, a stereo pair of nil
  // references, the descriptor length written by number, a locator.
  omfAudioFormatEntry_t info[3];
  info[0].code = kOmfAFmtSampleSize;
  info[0].operand.sampleSize = 24;
  info[1].code = kOmfAFmtSampleRate;
  info[1].operand.sampleRate = rate;
  omfMobObj_t extFile;
  // Creates a file mob that points to external media, so the reader finds its IsOMFI flag false.
  OK(omfmFileMobNewWithMediaInfo(file, "Take 2.wav", rate, "WAVE", nullptr, 36, info, &extFile));
  // One nil reference per channel, each 96000 samples long. These are the two tracks the reader
  // counts on this mob.
  for (omfTrackID_t ch = 1; ch <= 2; ++ch) OK(omfmMobAddNilReference(file, extFile, ch, 96000, sound, rate));
  omfObject_t descriptor;
  // In 2.x the descriptor is reached through OMFI_SMOB_MediaDescription and its length is written
  // as 64 bits. In 1.x it is reached through OMFI_MOBJ_PhysicalMedia and written as 32 bits, after
  // omfsTruncInt64toInt32 has checked that the value fits.
  if (is2x) {
    OK(omfsReadObjRef(file, extFile, OMFI_SMOB_MediaDescription, &descriptor));
    OK(omfsWriteLength(file, descriptor, OMFI_MDFL_Length, 96000));
    // 2.x gets a network locator holding a URL, and 1.x a Unix locator holding a path. The reader
    // expects NETL or UNXL with exactly this text.
    OK(omfmMobAddNetworkLocator(file, extFile, 1, "file:///C%3A/Media/Take%202.wav"));
  } else {
    int32_t l = 0;
    OK(omfsReadObjRef(file, extFile, OMFI_MOBJ_PhysicalMedia, &descriptor));
    OK(omfsTruncInt64toInt32(96000, &l));
    OK(omfsWriteInt32(file, descriptor, OMFI_MDFL_Length, l));
    OK(omfmMobAddUnixLocator(file, extFile, 1, "C:\\Media\\Take 2.wav"));
  }
  // Releases the descriptor reference obtained by omfsReadObjRef in either branch.
  OK(CMReleaseObject(descriptor));
  OK(omfsReadUID(file, extFile, OMFI_MOBJ_MobID, &out->externalFile));
  omfMobObj_t extMaster;
  OK(omfmMasterMobNew(file, "clip B", true, &extMaster));
  // Gives the "clip B" master a track that leads to the external file mob. Clip B on track 1
  // refers to this master by its ID.
  OK(omfmMobAddMasterTrack(file, extMaster, sound, 1, 2, nullptr, extFile));
  omfUID_t extMasterID;
  OK(omfsReadUID(file, extMaster, OMFI_MOBJ_MobID, &extMasterID));

  // The composition: track 1 = filler 0, clip A, dissolve (100, cut 50),
  // clip B, filler 0; track 2 = filler 480, clip; timecode track 3.
  omfMobObj_t comp;
  OK(omfiCompMobNew(file, "My Project", true, &comp));
  OK(omfiMobGetMobID(file, comp, &out->composition));
  for (omfTrackID_t t = 1; t <= 2; ++t) {
    omfSegObj_t seq;
    OK(omfiSequenceNew(file, sound, &seq));
    omfMSlotObj_t track;
    OK(omfiMobAppendNewTrack(file, comp, rate, seq, 0, t, t == 1 ? "Dialog" : "Music", &track));
    // 1.x files carry a label number on the track and a name on the sequence. The reader checks
    // the label in 1.x and the track name in 2.x.
    if (!is2x) {
      OK(omfsWriteInt16(file, track, OMFI_TRAK_LabelNumber, static_cast<int16_t>(t)));
      OK(omfsWriteString(file, seq, OMFI_CPNT_Name, t == 1 ? "Dialog" : "Music"));
    }
    auto fill = [&](omfLength_t l) {
      omfSegObj_t f;
      OK(omfiFillerNew(file, sound, l, &f));
      OK(omfiSequenceAppendCpnt(file, seq, f));
    };
    // Appends a source clip that refers to track `track` of mob `mobID` from `start` on. In 1.x
    // each clip is also named.
    auto clip = [&](omfUID_t mobID, omfTrackID_t track, omfPosition_t start, omfLength_t l) {
      omfSourceRef_t ref;
      ref.sourceID = mobID;
      ref.sourceTrackID = track;
      ref.startTime = start;
      omfSegObj_t s;
      OK(omfiSourceClipNew(file, sound, l, ref, &s));
      OK(omfiSequenceAppendCpnt(file, seq, s));
      if (!is2x) {
        OK(omfsWriteString(file, s, OMFI_CPNT_Name, "clip"));
      }
    };
    // Track 1 holds five components. The transition overlaps its neighbours, so the sequence
    // length is 0 + 600 − 100 + 400 + 0 = 900, which the reader checks.
    if (t == 1) {
      fill(0);
      clip(out->embeddedMaster, 2, 10, 600);
      omfEffObj_t effect;
      // A mono audio dissolve 100 long. The three empty braces value-initialize the remaining
      // arguments.
      OK(omfeMonoAudioDissolveNew(file, 100, {}, {}, {}, &effect));
      ASSERT_TRUE(IsValidTranEffect(file, effect, &status));
      omfCpntObj_t tran;
      OK(omfiTransitionNew(file, sound, 100, 50, effect, &tran));
      // In 1.x the transition is named and the separate effect object is deleted. The reader takes
      // the 1.x effect ID from the transition itself, whereas in 2.x it follows OMFI_TRAN_Effect.
      if (!is2x) {
        OK(omfsWriteString(file, tran, OMFI_CPNT_Name, "Fade"));
        OK(omfsObjectDelete(file, effect));
      }
      OK(omfiSequenceAppendCpnt(file, seq, tran));
      clip(extMasterID, 1, 0, 400);
      fill(0);
    } else {
      // Track 2: a 480-long filler, then the whole 1001 frames of channel 1 of the embedded
      // master.
      fill(480);
      clip(out->embeddedMaster, 1, 0, 1001);
    }
  }
  omfTimecode_t tc;
  OK(omfsStringToTimecode("00:00:00:00", omfRational_t{25, 1}, &tc));
  omfcSimpleTrackHdl_t tcTrack = nullptr;
  // Timecode track 3 at 25 fps, 1481 frames long from 00:00:00:00. Its length is read back here
  // through the handle and later through the reader.
  OK(omfcSimpleTimecodeTrackNew(file, comp, 3, nullptr, omfRational_t{25, 1}, 1481, tc, &tcTrack));
  omfLength_t tcLength = 0;
  OK(omfcSimpleTrackGetLength(tcTrack, &tcLength));
  EXPECT_EQ(tcLength, 1481);
  OK(omfcSimpleTrackClose(tcTrack));
  omfNumTracks_t n = 0;
  OK(omfiMobGetNumTracks(file, comp, &n));
  EXPECT_EQ(n, 3);
  // The file is closed before the session ends.
  OK(omfsCloseFile(file));
  OK(omfsEndSession(session));
}

class OmfRoundTrip : public ::testing::TestWithParam<Case> {};

// Writes a file with WriteFile, then reads it back through OmfObjectFile rather than through the
// toolkit calls.
TEST_P(OmfRoundTrip, CompositionMobsAndMediaReadBack) {
  const Case c = GetParam();
  test::TempDir dir;
  std::string path = (dir / "out.omf").string();
  Written w;
  WriteFile(path, c, &w);
  // The ASSERTs inside WriteFile return only from WriteFile, so the test stops here if any of them
  // failed.
  if (HasFatalFailure()) return;
  bool is2x = c.revision == kOmfRev2x;

  OmfObjectFile r;
  std::string detail;
  ASSERT_EQ(r.Open(path, &detail), OM_ERR_NONE) << detail;
  EXPECT_EQ(r.revision(), c.revision);
  EXPECT_EQ(r.omfBigEndian(), c.bigEndian);
  // A 1.0d4 container is little-endian whatever the OMF values' order.
  EXPECT_EQ(r.container().bigEndian(), c.bigEndian && is2x);
  EXPECT_EQ(r.container().label().majorVersion, is2x ? 2 : 1);

  // Mobs by kind.
  int comps = 0, masters = 0, files = 0;
  for (uint32_t m : r.Mobs()) {
    omfMobKind_t k = r.MobKindOf(m);
    // The comma operator adds one per matching kind, since each comparison yields 0 or 1.
    comps += k == kOmfCompMob, masters += k == kOmfMasterMob, files += k == kOmfFileMob;
  }
  EXPECT_EQ(comps, 1);
  // Two masters, the embedded one and "clip B", and two file mobs, one embedded and one external.
  EXPECT_EQ(masters, 2);
  EXPECT_EQ(files, 2);
  ASSERT_EQ(r.MobsWithID(w.composition).size(), 1u);
  uint32_t comp = r.MobsWithID(w.composition)[0];
  std::string name;
  ASSERT_EQ(r.ReadString(comp, OMFI_MOBJ_Name, &name), OM_ERR_NONE);
  EXPECT_EQ(name, "My Project");

  // The composition's tracks and the first track's sequence.
  std::vector<uint32_t> tracks;
  ASSERT_EQ(r.Tracks(comp, &tracks), OM_ERR_NONE);
  ASSERT_EQ(tracks.size(), 3u);
  TrackInfo t1, t3;
  ASSERT_EQ(r.GetTrackInfo(comp, tracks[0], &t1), OM_ERR_NONE);
  EXPECT_EQ(t1.trackID, 1u);
  EXPECT_EQ(t1.editRate.numerator, 48000);
  if (is2x) {
    EXPECT_EQ(t1.name, "Dialog");
  } else {
    EXPECT_EQ(t1.label, 1);
  }
  std::vector<uint32_t> parts;
  ASSERT_EQ(r.SequenceComponents(t1.segment, &parts), OM_ERR_NONE);
  // Both zero-length fillers are still stored, which makes five components.
  ASSERT_EQ(parts.size(), 5u);
  const char* classes[] = {"FILL", "SCLP", "TRAN", "SCLP", "FILL"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(r.ClassOf(parts[i]), classes[i]) << i;
  int64_t v = 0;
  ASSERT_EQ(r.LengthOf(t1.segment, &v), OM_ERR_NONE);
  EXPECT_EQ(v, 600 + 400 - 100);
  ASSERT_EQ(r.ReadInteger(parts[2], OMFI_TRAN_CutPoint, &v), OM_ERR_NONE);
  EXPECT_EQ(v, 50);
  ASSERT_EQ(r.LengthOf(parts[2], &v), OM_ERR_NONE);
  EXPECT_EQ(v, 100);
  std::string effect;
  uint32_t effectObject = parts[2];
  // A 2.x transition refers to a separate effect object. In 1.x the transition object carries the
  // effect ID itself.
  if (is2x) {
    ASSERT_EQ(r.ReadObjRef(parts[2], OMFI_TRAN_Effect, &effectObject), OM_ERR_NONE);
  }
  ASSERT_EQ(r.EffectID(effectObject, &effect), OM_ERR_NONE);
  EXPECT_EQ(effect, is2x ? "omfi:effect:MonoAudioDissolve" : "Blend:Dissolve");
  ASSERT_EQ(r.ReadInteger(parts[1], OMFI_SCLP_StartTime, &v), OM_ERR_NONE);
  EXPECT_EQ(v, 10);
  omfUID_t source;
  ASSERT_EQ(r.ReadUID(parts[1], OMFI_SCLP_SourceID, &source), OM_ERR_NONE);
  EXPECT_EQ(source, w.embeddedMaster);
  if (!is2x) {
    ASSERT_EQ(r.ReadString(parts[2], OMFI_CPNT_Name, &name), OM_ERR_NONE);
    EXPECT_EQ(name, "Fade");
    // A 1.x transition is also of class TRKG.
    EXPECT_TRUE(r.IsA(parts[2], "TRKG"));
  }
  // Timecode track.
  ASSERT_EQ(r.GetTrackInfo(comp, tracks[2], &t3), OM_ERR_NONE);
  EXPECT_EQ(t3.trackID, 3u);
  EXPECT_EQ(r.ClassOf(t3.segment), "TCCP");
  ASSERT_EQ(r.LengthOf(t3.segment, &v), OM_ERR_NONE);
  EXPECT_EQ(v, 1481);
  ASSERT_EQ(r.ReadInteger(t3.segment, OMFI_TCCP_FPS, &v), OM_ERR_NONE);
  EXPECT_EQ(v, 25);

  // Embedded master: channel 2 leads to the file mob's second track.
  uint32_t master = r.MobsWithID(w.embeddedMaster).at(0);
  TrackInfo mt;
  ASSERT_EQ(r.FindTrack(master, 2, &mt), OM_ERR_NONE);
  ASSERT_EQ(r.LengthOf(mt.segment, &v), OM_ERR_NONE);
  // The master track spans all 1001 frames written in the three blocks.
  EXPECT_EQ(v, w.frames);
  omfUID_t fileID;
  ASSERT_EQ(r.ReadUID(mt.segment, OMFI_SCLP_SourceID, &fileID), OM_ERR_NONE);
  ASSERT_EQ(r.ReadInteger(mt.segment, OMFI_SCLP_SourceTrackID, &v), OM_ERR_NONE);
  EXPECT_EQ(v, 2);
  uint32_t fileMob = r.MobsWithID(fileID).at(0);
  EXPECT_EQ(r.MobKindOf(fileMob), kOmfFileMob);
  uint32_t desc = 0;
  ASSERT_EQ(r.MediaDescriptor(fileMob, &desc), OM_ERR_NONE);
  bool wave = std::string(c.codec) == "WAVE";
  EXPECT_EQ(r.ClassOf(desc), wave ? "WAVD" : "AIFD");
  ASSERT_EQ(r.ReadInteger(desc, OMFI_MDFL_Length, &v), OM_ERR_NONE);
  EXPECT_EQ(v, w.frames);
  bool isOmfi = false;
  // The embedded descriptor is flagged as OMF-internal media; the external one, read further down,
  // is not.
  ASSERT_EQ(r.ReadBoolean(desc, OMFI_MDFL_IsOMFI, &isOmfi), OM_ERR_NONE);
  EXPECT_TRUE(isOmfi);
  std::vector<uint8_t> summary;
  ASSERT_EQ(r.ReadBytes(desc, wave ? OMFI_WAVD_Summary : OMFI_AIFD_Summary, 100, &summary), OM_ERR_NONE);
  EXPECT_EQ(summary.size(), wave ? 36u : 74u);
  EXPECT_EQ(summary[wave ? 22 : 21], 2);  // two channels
  // The media image: header with the right sizes, then the samples given in
  // this machine's order, stored in the media's (AIFC big-endian, WAVE little).
  uint32_t data = r.FindMediaData(fileID);
  ASSERT_NE(data, 0u);
  const BentoValue* image = r.MediaDataValue(data);
  ASSERT_NE(image, nullptr);
  // The header sizes, 44 bytes for WAVE and 74 for AIFC, set where the samples begin in the image.
  size_t header = wave ? 44 : 74;
  uint32_t bytes = w.frames * w.channels * 2;
  EXPECT_EQ(image->length, header + bytes);
  std::vector<uint8_t> all;
  ASSERT_EQ(r.container().ReadValueBytes(*image, image->length, &all), BentoStatus::kOk);
  std::vector<uint8_t> expected = w.samples;
  // Swaps each byte pair when the stored order differs from this machine's order: WAVE on a
  // big-endian host, or AIFC on a little-endian one.
  if (wave == (std::endian::native == std::endian::big))
    for (size_t i = 0; i + 1 < expected.size(); i += 2) std::swap(expected[i], expected[i + 1]);
  // The samples start right after the header.
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), all.begin() + header));
  // le32 and be32 read a 32-bit value at the given offset of the image, in little- and big-endian
  // order.
  auto le32 = [&](size_t at) { return uint32_t(all[at]) | uint32_t(all[at + 1]) << 8 | uint32_t(all[at + 2]) << 16 | uint32_t(all[at + 3]) << 24; };
  auto be32 = [&](size_t at) { return uint32_t(all[at]) << 24 | uint32_t(all[at + 1]) << 16 | uint32_t(all[at + 2]) << 8 | all[at + 3]; };
  if (wave) {
    // The image is 44 + 4004 bytes. The RIFF size at 4 is that total less 8, 36 + 4004 = 4040, and
    // the data size at 40 is 4004.
    EXPECT_EQ(le32(4), 36 + bytes);
    EXPECT_EQ(le32(40), bytes);
  } else {
    // The image is 74 + 4004 bytes. The FORM size is the total less 8, 66 + 4004. The frame count
    // sits at 22, and the SSND size at 62 covers 8 bytes of fields plus the samples.
    EXPECT_EQ(be32(4), 66 + bytes);
    EXPECT_EQ(be32(22), w.frames);
    EXPECT_EQ(be32(62), 8 + bytes);  // the SSND chunk starts at byte 58
  }
  // Comments of the embedded master.
  uint32_t attr = 0;
  ASSERT_EQ(r.ReadObjRef(master, OMFI_MOBJ_UserAttributes, &attr), OM_ERR_NONE);
  std::vector<uint32_t> attbs;
  ASSERT_EQ(r.ReadObjRefArray(attr, OMFI_ATTR_AttrRefs, &attbs), OM_ERR_NONE);
  // In 1.x the comments sit one level down, inside an attribute list held by a single "_USER"
  // attribute. `attr` and `attbs` are overwritten with that inner list.
  if (!is2x) {
    // Nested under _USER.
    ASSERT_EQ(attbs.size(), 1u);
    ASSERT_EQ(r.ReadString(attbs[0], OMFI_ATTB_Name, &name), OM_ERR_NONE);
    EXPECT_EQ(name, "_USER");
    ASSERT_EQ(r.ReadObjRef(attbs[0], OMFI_ATTB_ObjAttribute, &attr), OM_ERR_NONE);
    ASSERT_EQ(r.ReadObjRefArray(attr, OMFI_ATTR_AttrRefs, &attbs), OM_ERR_NONE);
  }
  // The first comment written is also the first read back, name and value both.
  ASSERT_EQ(attbs.size(), 2u);
  ASSERT_EQ(r.ReadString(attbs[0], OMFI_ATTB_Name, &name), OM_ERR_NONE);
  EXPECT_EQ(name, "Soundroll");
  ASSERT_EQ(r.ReadString(attbs[0], OMFI_ATTB_StringAttribute, &name), OM_ERR_NONE);
  EXPECT_EQ(name, "Tape  Unknown");

  // External file mob: two channels, length, locator.
  uint32_t ext = r.MobsWithID(w.externalFile).at(0);
  // The two nil references, one per channel.
  ASSERT_EQ(r.Tracks(ext, &tracks), OM_ERR_NONE);
  EXPECT_EQ(tracks.size(), 2u);
  ASSERT_EQ(r.MediaDescriptor(ext, &desc), OM_ERR_NONE);
  ASSERT_EQ(r.ReadInteger(desc, OMFI_MDFL_Length, &v), OM_ERR_NONE);
  EXPECT_EQ(v, 96000);
  ASSERT_EQ(r.ReadBoolean(desc, OMFI_MDFL_IsOMFI, &isOmfi), OM_ERR_NONE);
  EXPECT_FALSE(isOmfi);
  std::vector<uint32_t> locators;
  ASSERT_EQ(r.ReadObjRefArray(desc, OMFI_MDES_Locator, &locators), OM_ERR_NONE);
  ASSERT_EQ(locators.size(), 1u);
  EXPECT_EQ(r.ClassOf(locators[0]), is2x ? "NETL" : "UNXL");
  ASSERT_EQ(r.ReadString(locators[0], is2x ? OMFI_NETL_URLString : OMFI_UNXL_PathName, &name), OM_ERR_NONE);
  EXPECT_EQ(name, is2x ? "file:///C%3A/Media/Take%202.wav" : "C:\\Media\\Take 2.wav");
  // gtest evaluates the streamed message only when the check fails, so front() is called only on a
  // list that is not empty.
  EXPECT_TRUE(r.warnings().empty()) << r.warnings().front();
}

// Every combination of revision, byte order and codec.
INSTANTIATE_TEST_SUITE_P(
    RevisionsOrdersFormats, OmfRoundTrip,
    ::testing::Values(Case{kOmfRev2x, false, "WAVE"}, Case{kOmfRev2x, true, "WAVE"},
                      Case{kOmfRev2x, false, "AIFC"}, Case{kOmfRev2x, true, "AIFC"},
                      Case{kOmfRev1x, false, "WAVE"}, Case{kOmfRev1x, true, "WAVE"},
                      Case{kOmfRev1x, false, "AIFC"}, Case{kOmfRev1x, true, "AIFC"}),
    Name);

}  // namespace
}  // namespace tovak::omf

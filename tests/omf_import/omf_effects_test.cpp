// Gain effects, nested scopes and older-form track groups, in files
// assembled object by object. Levels are worked out by hand:
// 20 x log10(1/2) = -6.0206 dB gives -602 hundredths.
#include <gtest/gtest.h>

#include "import_fixture.h"
#include "raw_omf.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

// Fixed mob IDs shared by both file builders below: the master mob's clip refers to kFileMobID and
// each composition clip to kMasterMobID.
const omfUID_t kFileMobID{1, 10, 1};
const omfUID_t kMasterMobID{1, 10, 2};
const omfUID_t kCompositionID{1, 10, 3};

// An OMF 2.x file: a master mob and a file mob naming "a.wav" beside the OMF
// file, and a composition whose sound track holds the given components.
class Raw2x {
 public:
  // The Sound and Rational data kinds and the gain effect definition are made first so every later
  // segment and effect can refer to them by object number. The file mob's one slot ends in a
  // 48000-unit source clip, its WAVE descriptor carries a sample rate and a Unix locator of the
  // bare name a.wav, and the master mob named take points at track 1 of the file mob.
  Raw2x() {
    sound_ = DataKind("omfi:data:Sound");
    rational_ = DataKind("omfi:data:Rational");
    gain_ = raw.New("EDEF");
    raw.Str(gain_, "OMFI:EDEF:EffectID", "omfi:effect:MonoAudioGain");
    const uint32_t fileMob = raw.NewMob("SMOB");
    raw.Uid(fileMob, "OMFI:MOBJ:MobID", kFileMobID);
    raw.Refs(fileMob, "OMFI:MOBJ:Slots", {Slot(1, Clip(omfUID_t{0, 0, 0}, 0, 0, 48000))});
    const uint32_t descriptor = raw.New("WAVD");
    raw.Rational(descriptor, "OMFI:MDFL:SampleRate", "omfi:Rational", 48000, 1);
    const uint32_t locator = raw.New("UNXL");
    raw.Str(locator, "OMFI:UNXL:PathName", "a.wav");
    raw.Refs(descriptor, "OMFI:MDES:Locator", {locator});
    raw.Ref(fileMob, "OMFI:SMOB:MediaDescription", descriptor);
    const uint32_t master = raw.NewMob("MMOB");
    raw.Uid(master, "OMFI:MOBJ:MobID", kMasterMobID);
    raw.Str(master, "OMFI:MOBJ:Name", "take");
    raw.Refs(master, "OMFI:MOBJ:Slots", {Slot(1, Clip(kFileMobID, 1, 0, 48000))});
  }

  // Track ID and start are written as 32-bit values; start counts edit units at the slot rate of
  // 48000/1.
  uint32_t Clip(omfUID_t source, uint32_t track, int32_t start, int32_t length) {
    const uint32_t clip = Segment("SCLP", sound_, length);
    raw.Uid(clip, "OMFI:SCLP:SourceID", source);
    raw.Int(clip, "OMFI:SCLP:SourceTrackID", "omfi:UInt32", track, 4);
    raw.Int(clip, "OMFI:SCLP:StartTime", "omfi:Position32", start, 4);
    return clip;
  }
  uint32_t MediaClip(int32_t length) { return Clip(kMasterMobID, 1, 0, length); }
  uint32_t Filler(int32_t length) { return Segment("FILL", sound_, length); }
  // The effect refers to the shared gain definition and gets two argument slots, the input segment
  // under argument ID -1 and the multiplier under 1.
  uint32_t Gain(uint32_t input, uint32_t multiplier, int32_t length) {
    const uint32_t effect = Segment("EFFE", sound_, length);
    raw.Ref(effect, "OMFI:EFFE:EffectKind", gain_);
    raw.Refs(effect, "OMFI:EFFE:EffectSlots", {Argument(-1, input), Argument(1, multiplier)});
    return effect;
  }
  uint32_t Constant(int32_t numerator, int32_t denominator, int32_t length) {
    const uint32_t value = Segment("CVAL", rational_, length);
    // The rational is packed by Pair: 1/2 becomes the bytes 01 00 00 00 02 00 00 00.
    raw.Bytes(value, "OMFI:CVAL:Value", "omfi:DataValue", Pair(numerator, denominator));
    return value;
  }
  struct Point {
    int32_t timeNumerator, timeDenominator, numerator, denominator;
  };
  // Each point's time is a fraction of the effect's length; the test below reads time 1/2 of a
  // 500-unit effect starting at 1000 as position 1250.
  uint32_t Varying(const std::vector<Point>& points, int32_t length) {
    const uint32_t value = Segment("VVAL", rational_, length);
    raw.Int(value, "OMFI:VVAL:Interpolation", "omfi:InterpKind", kOmfLinearInterp, 4);
    std::vector<uint32_t> list;
    for (const Point& p : points) {
      const uint32_t point = raw.New("CTLP");
      raw.Rational(point, "OMFI:CTLP:Time", "omfi:Rational", p.timeNumerator, p.timeDenominator);
      raw.Bytes(point, "OMFI:CTLP:Value", "omfi:DataValue", Pair(p.numerator, p.denominator));
      list.push_back(point);
    }
    raw.Refs(value, "OMFI:VVAL:PointList", list);
    return value;
  }
  uint32_t Nest(uint32_t inner, int32_t length) {
    const uint32_t nest = Segment("NEST", sound_, length);
    raw.Refs(nest, "OMFI:NEST:Slots", {inner});
    return nest;
  }
  // One sequence of the given components in slot 1 of a composition mob named Mix; the tests pass
  // the components' summed length, as 1000 + 500 = 1500.
  void Composition(const std::vector<uint32_t>& components, int32_t length) {
    const uint32_t sequence = Segment("SEQU", sound_, length);
    raw.Refs(sequence, "OMFI:SEQU:Components", components);
    const uint32_t comp = raw.NewMob("CMOB");
    raw.Uid(comp, "OMFI:MOBJ:MobID", kCompositionID);
    raw.Str(comp, "OMFI:MOBJ:Name", "Mix");
    raw.Refs(comp, "OMFI:MOBJ:Slots", {Slot(1, sequence)});
  }
  // Writes the file and a.wav beside it.
  std::string Write(const TempDir& dir) {
    // 48000 frames of mono audio, enough for every 500-unit clip the tests take from it.
    WriteWav(dir / "a.wav", 48000, 1, 48000);
    WriteFileBytes(dir / "raw.omf", raw.Build());
    return (dir / "raw.omf").string();
  }

  RawOmf raw{true};

 private:
  uint32_t DataKind(const char* name) {
    const uint32_t kind = raw.New("DDEF");
    raw.Str(kind, "OMFI:DDEF:DataKindID", name);
    return kind;
  }
  // Every component gets a data kind and a 32-bit length.
  uint32_t Segment(const char* cls, uint32_t kind, int32_t length) {
    const uint32_t segment = raw.New(cls);
    raw.Ref(segment, "OMFI:CPNT:DataKind", kind);
    raw.Int(segment, "OMFI:CPNT:Length", "omfi:Length32", length, 4);
    return segment;
  }
  // Slots run at 48000/1, so lengths and positions count samples at the rate a.wav is written
  // with.
  uint32_t Slot(uint32_t trackID, uint32_t segment) {
    const uint32_t slot = raw.New("MSLT");
    raw.Rational(slot, "OMFI:MSLT:EditRate", "omfi:Rational", 48000, 1);
    raw.Ref(slot, "OMFI:MSLT:Segment", segment);
    const uint32_t description = raw.New("TRKD");
    raw.Int(description, "OMFI:TRKD:TrackID", "omfi:UInt32", trackID, 4);
    raw.Ref(slot, "OMFI:MSLT:TrackDesc", description);
    return slot;
  }
  uint32_t Argument(int32_t id, uint32_t value) {
    const uint32_t slot = raw.New("ESLT");
    raw.Int(slot, "OMFI:ESLT:ArgID", "omfi:ArgIDType", id, 4);
    raw.Ref(slot, "OMFI:ESLT:ArgValue", value);
    return slot;
  }
  // Two 32-bit values, each little-endian, low byte first; a negative value keeps its
  // two's-complement bytes, so -1 gives FF FF FF FF.
  static std::vector<uint8_t> Pair(int32_t a, int32_t b) {
    std::vector<uint8_t> bytes;
    for (int32_t v : {a, b})
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return bytes;
  }

  uint32_t sound_, rational_, gain_;
};

// gain is the expected clip gain in hundredths of a decibel.
struct GainCase {
  int32_t numerator, denominator;
  int16_t gain;
};

// A zero or negative multiplier is silence, the lowest level the field
// holds; a zero denominator means nothing and leaves unity.
TEST(OmfEffects, ConstantGainMultiplierBecomesClipGain) {
  // Each level is 20 x log10(multiplier) in hundredths: 1/3 gives -9.54 dB, so -954, and 2/1 gives
  // +602.
  const GainCase cases[] = {{1, 2, -602}, {1, 1, 0}, {2, 1, 602}, {1, 3, -954},
                            {0, 1, -32768}, {-1, 2, -32768}, {1, 0, 0}};
  for (const GainCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
    TempDir dir;
    Raw2x f;
    // The 1000-unit filler puts the gain effect's clip at destination 1000 with length 500.
    f.Composition({f.Filler(1000), f.Gain(f.MediaClip(500), f.Constant(c.numerator, c.denominator, 500), 500)}, 1500);
    ImportRun run;
    ASSERT_EQ(run.Run(f.Write(dir)), 0) << (run.ui->Messages().empty() ? "" : run.ui->Messages()[0].text);
    auto clips = run.Clips(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->destination, 1000u);
    EXPECT_EQ(clips[0]->length, 500u);
    EXPECT_EQ(clips[0]->gain, c.gain);
    EXPECT_EQ(clips[0]->name, "take");
    // The Unix locator holds only a.wav, so the path found is the file Write put in the OMF file's
    // folder.
    EXPECT_EQ(clips[0]->sourcePath, (dir / "a.wav").string());
  }
}

// Points at 0, 1/2 and 1 of a 500-unit effect starting at 1000; a point
// whose time has a zero denominator is passed over with a warning.
TEST(OmfEffects, VaryingGainBecomesGainPoints) {
  TempDir dir;
  Raw2x f;
  // Points as (time, value): (0, 1) gives level 0 at 1000, (1/2, 1/2) gives -602 at 1000 + 250 =
  // 1250, the time 1/0 is skipped, and (1, 2) gives +602 at 1500, leaving three points and one
  // warning.
  const uint32_t envelope = f.Varying({{0, 1, 1, 1}, {1, 2, 1, 2}, {1, 0, 1, 1}, {1, 1, 2, 1}}, 500);
  f.Composition({f.Filler(1000), f.Gain(f.MediaClip(500), envelope, 500)}, 1500);
  ImportRun run;
  ASSERT_EQ(run.Run(f.Write(dir)), 0);
  ASSERT_EQ(GetGainPointCount(run.project, 0), 3);
  const GainPoint* points = GetGainPoints(run.project, 0);
  EXPECT_EQ(points[0].position, 1000u);
  EXPECT_EQ(points[0].level, 0);
  EXPECT_EQ(points[1].position, 1250u);
  EXPECT_EQ(points[1].level, -602);
  EXPECT_EQ(points[2].position, 1500u);
  EXPECT_EQ(points[2].level, 602);
  auto messages = run.ui->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("1 x gain point whose time or value cannot be used"), std::string::npos)
      << messages[0].text;
}

// One nested scope gives its clip; ten thousand end the import with a
// clear status instead of exhausting the stack.
TEST(OmfEffects, NestedScopesAreWalkedToABoundedDepth) {
  for (int depth : {1, 10000}) {
    SCOPED_TRACE(depth);
    TempDir dir;
    Raw2x f;
    uint32_t segment = f.MediaClip(500);
    // Each pass wraps the previous segment in a new scope of the same length, so depth 10000 puts
    // 10000 scopes around one clip.
    for (int i = 0; i < depth; ++i) segment = f.Nest(segment, 500);
    f.Composition({segment}, 500);
    ImportRun run;
    const int32_t status = run.Run(f.Write(dir));
    if (depth == 1) {
      ASSERT_EQ(status, 0);
      EXPECT_EQ(run.Clips(0).size(), 1u);
    } else {
      // The deep case must end with OM_ERR_REF_CYCLE and exactly one failure message in the
      // importer's usual form.
      EXPECT_EQ(status, OM_ERR_REF_CYCLE);
      ASSERT_EQ(run.ui->Messages().size(), 1u);
      EXPECT_EQ(run.ui->Messages()[0].text.rfind("Failed to import OMF file: \n[", 0), 0u);
    }
  }
}

// An older file: a clip wrapped in a PVOL track group (2^29 is unity; a
// zero or negative level is silence, as a zero or negative multiplier is).
struct PvolCase {
  // With levelSet false the level is not used: the case with 1 << 28 still expects gain 0.
  bool levelSet;
  int32_t level;
  int16_t gain;
  bool hasTrack = true;  // a group without tracks is passed over
};

TEST(OmfEffects, OlderFormPvolTrackGroupGivesClipGain) {
  // Gain is 20 x log10(level / 2^29) in hundredths: 1 << 28 is half of unity, so -602.
  const PvolCase cases[] = {{true, 1 << 29, 0},      {true, 1 << 28, -602},       {false, 1 << 28, 0},
                            {true, 0, -32768},        {true, -(1 << 29), -32768}, {true, 1 << 29, 0, false}};
  for (const PvolCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.levelSet) + " " + std::to_string(c.level));
    TempDir dir;
    RawOmf raw(false);
    // A negative length leaves the Length property out, as for the PVOL and SEQU objects below;
    // the PVOL gives its length through GroupLength instead.
    auto component = [&](const char* cls, int32_t length) {
      const uint32_t object = raw.New(cls);
      raw.Int(object, "OMFI:CPNT:TrackKind", "omfi:TrackType", 2, 2);
      raw.Rational(object, "OMFI:CPNT:EditRate", "omfi:ExactEditRate", 48000, 1);
      if (length >= 0) raw.Int(object, "OMFI:CLIP:Length", "omfi:Long", length, 4);
      return object;
    };
    auto clip = [&](const omfUID_t& source, int32_t length) {
      const uint32_t object = component("SCLP", length);
      raw.Uid(object, "OMFI:SCLP:SourceID", source);
      // A clip whose source has a nonzero major ID refers to track 1; the file mob's own clip,
      // with a zero major ID, gets track 0.
      raw.Int(object, "OMFI:SCLP:SourceTrack", "omfi:Short", source.major ? 1 : 0, 2);
      raw.Int(object, "OMFI:SCLP:SourcePosition", "omfi:Long", 0, 4);
      return object;
    };
    auto track = [&](uint32_t segment) {
      const uint32_t object = raw.New("TRAK");
      raw.Int(object, "OMFI:TRAK:LabelNumber", "omfi:Short", 1, 2);
      raw.Ref(object, "OMFI:TRAK:TrackComponent", segment);
      return object;
    };
    // Every mob here gets one track holding the given segment at edit rate 48000/1; only the usage
    // code differs between the master mob and the others.
    auto mob = [&](const omfUID_t& id, int32_t usage, uint32_t segment) {
      const uint32_t object = raw.NewMob("MOBJ");
      raw.Uid(object, "OMFI:MOBJ:MobID", id);
      raw.Int(object, "OMFI:MOBJ:UsageCode", "omfi:UsageCodeType", usage, 4);
      raw.Rational(object, "OMFI:CPNT:EditRate", "omfi:ExactEditRate", 48000, 1);
      raw.Refs(object, "OMFI:TRKG:Tracks", {track(segment)});
      return object;
    };
    const uint32_t fileMob = mob(kFileMobID, 0, clip(omfUID_t{0, 0, 0}, 48000));
    const uint32_t descriptor = raw.New("WAVD");
    raw.Rational(descriptor, "OMFI:MDFL:SampleRate", "omfi:ExactEditRate", 48000, 1);
    const uint32_t locator = raw.New("UNXL");
    raw.Str(locator, "OMFI:UNXL:PathName", "a.wav");
    raw.Refs(descriptor, "OMFI:MDES:Locator", {locator});
    // In this older form the descriptor hangs off the mob through PhysicalMedia, not through a
    // media description property.
    raw.Ref(fileMob, "OMFI:MOBJ:PhysicalMedia", descriptor);
    mob(kMasterMobID, 7, clip(kFileMobID, 48000));
    // The group is 500 units long by GroupLength; when hasTrack is set its one track holds a
    // 500-unit clip of the master mob.
    const uint32_t pvol = component("PVOL", -1);
    raw.Int(pvol, "OMFI:TRKG:GroupLength", "omfi:Long", 500, 4);
    if (c.hasTrack) raw.Refs(pvol, "OMFI:TRKG:Tracks", {track(clip(kMasterMobID, 500))});
    raw.Int(pvol, "OMFI:PVOL:MC:LevelSet", "omfi:Boolean", c.levelSet, 1);
    raw.Int(pvol, "OMFI:PVOL:MC:Level", "omfi:Long", c.level, 4);
    const uint32_t sequence = component("SEQU", -1);
    // A 1000-unit filler and then the group, so the group's clip lands at destination 1000.
    raw.Refs(sequence, "OMFI:SEQU:Sequence", {component("FILL", 1000), pvol});
    mob(kCompositionID, 0, sequence);
    WriteWav(dir / "a.wav", 48000, 1, 48000);
    WriteFileBytes(dir / "old.omf", raw.Build());

    ImportRun run;
    ASSERT_EQ(run.Run((dir / "old.omf").string()), 0) << (run.ui->Messages().empty() ? "" : run.ui->Messages()[0].text);
    auto clips = run.Clips(0);
    // A group without tracks yields no clip, yet the import still returns 0 with one warning
    // naming it.
    if (!c.hasTrack) {
      EXPECT_TRUE(clips.empty());
      ASSERT_EQ(run.ui->Messages().size(), 1u);
      EXPECT_NE(run.ui->Messages()[0].text.find("track group without tracks"), std::string::npos);
      continue;
    }
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->destination, 1000u);
    EXPECT_EQ(clips[0]->length, 500u);
    EXPECT_EQ(clips[0]->gain, c.gain);
  }
}

}  // namespace
}  // namespace tovak::test

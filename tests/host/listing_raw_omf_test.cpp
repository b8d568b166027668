// `tovakomf inspect` on OMF files assembled object by object, for what our
// creation calls cannot make: selectors, gain effects, PVOL groups, fades on
// clips, tapes described by film descriptors, names in older code pages.
// Levels by hand: 20 x log10(1/2) = -6.0206 dB.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "host_runner.h"
#include "omf_import/raw_omf.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

using Json = nlohmann::json;

// The MobID given to every composition that Raw2x and Raw1x build.
const omfUID_t kCompositionID{1, 20, 1};

// JSON output is returned untouched for parsing. Text has its " #n" object numbers stripped, since
// they depend on the layout Build() chooses.
std::string Inspect(const std::string& path, bool json = false) {
  const HostRun run = RunHost(json ? std::vector<std::string>{"inspect", "--json", path} : std::vector<std::string>{"inspect", path});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return json ? run.out : std::regex_replace(run.out, std::regex(" #[0-9]+"), "");
}

void ExpectLines(const std::string& text, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
}

// A 2.x composition "Mix" at 48000 edit units a second whose one sound
// track holds what a test builds.
class Raw2x {
 public:
  // The sound and rational data definitions are made once per builder. Segment points each
  // component's DataKind at one of them.
  Raw2x() {
    sound_ = raw.New("DDEF");
    raw.Str(sound_, "OMFI:DDEF:DataKindID", "omfi:data:Sound");
    rational_ = raw.New("DDEF");
    raw.Str(rational_, "OMFI:DDEF:DataKindID", "omfi:data:Rational");
  }
  // Every 2.x segment carries a DataKind and a 4-byte Length32. Rational kinds are used only for
  // constant values such as a gain multiplier.
  uint32_t Segment(const char* cls, int32_t length, bool rational = false) {
    const uint32_t segment = raw.New(cls);
    raw.Ref(segment, "OMFI:CPNT:DataKind", rational ? rational_ : sound_);
    raw.Int(segment, "OMFI:CPNT:Length", "omfi:Length32", length, 4);
    return segment;
  }
  // A clip at the end of its source chain.
  uint32_t Clip(int32_t length) {
    // SourceID 0.0.0 with track 0 ends the chain. The listing shows this as "-> mob 0.0.0 track 0
    // start 0".
    const uint32_t clip = Segment("SCLP", length);
    raw.Uid(clip, "OMFI:SCLP:SourceID", omfUID_t{0, 0, 0});
    raw.Int(clip, "OMFI:SCLP:SourceTrackID", "omfi:UInt32", 0, 4);
    raw.Int(clip, "OMFI:SCLP:StartTime", "omfi:Position32", 0, 4);
    return clip;
  }
  // Each slot is a new MSLT at 48000/1 with its own track description, always TrackID 1.
  uint32_t Slot(uint32_t segment) {
    const uint32_t slot = raw.New("MSLT");
    raw.Rational(slot, "OMFI:MSLT:EditRate", "omfi:Rational", 48000, 1);
    raw.Ref(slot, "OMFI:MSLT:Segment", segment);
    const uint32_t description = raw.New("TRKD");
    raw.Int(description, "OMFI:TRKD:TrackID", "omfi:UInt32", 1, 4);
    raw.Ref(slot, "OMFI:MSLT:TrackDesc", description);
    return slot;
  }
  // Composition is meant to be called once per builder, because every call uses the same
  // kCompositionID.
  void Composition(uint32_t segment, const std::string& name = "Mix") {
    const uint32_t comp = raw.NewMob("CMOB");
    raw.Uid(comp, "OMFI:MOBJ:MobID", kCompositionID);
    raw.Str(comp, "OMFI:MOBJ:Name", name);
    raw.Refs(comp, "OMFI:MOBJ:Slots", {Slot(segment)});
  }
  // The bytes are built from every object made so far and written to raw.omf. A second call
  // overwrites the file.
  std::string Write(const TempDir& dir) {
    WriteFileBytes(dir / "raw.omf", raw.Build());
    return (dir / "raw.omf").string();
  }
  // Raw2x builds with `true` and Raw1x with `false`.
  RawOmf raw{true};

 private:
  uint32_t sound_, rational_;
};

// An older (1.x) file: components carry their track kind and edit rate;
// mobs and track groups hold TRAKs labelled from 1.
class Raw1x {
 public:
  // Every 1.x component carries TrackKind 2 in two bytes and an edit rate of 48000/1. A negative
  // length writes no CLIP:Length, which suits groups such as SLCT and PVOL that give a GroupLength
  // instead.
  uint32_t Component(const char* cls, int32_t length) {
    const uint32_t object = raw.New(cls);
    raw.Int(object, "OMFI:CPNT:TrackKind", "omfi:TrackType", 2, 2);
    raw.Rational(object, "OMFI:CPNT:EditRate", "omfi:ExactEditRate", 48000, 1);
    if (length >= 0) raw.Int(object, "OMFI:CLIP:Length", "omfi:Long", length, 4);
    return object;
  }
  // 1.x clips use SourceTrack (Short) and SourcePosition (Long) in place of the 2.x SourceTrackID
  // and StartTime.
  uint32_t Clip(int32_t length) {
    const uint32_t clip = Component("SCLP", length);
    raw.Uid(clip, "OMFI:SCLP:SourceID", omfUID_t{0, 0, 0});
    raw.Int(clip, "OMFI:SCLP:SourceTrack", "omfi:Short", 0, 2);
    raw.Int(clip, "OMFI:SCLP:SourcePosition", "omfi:Long", 0, 4);
    return clip;
  }
  // A TRAK wraps one component under a label. Groups and mobs list TRAKs through TRKG:Tracks.
  uint32_t Track(int16_t label, uint32_t segment) {
    const uint32_t object = raw.New("TRAK");
    raw.Int(object, "OMFI:TRAK:LabelNumber", "omfi:Short", label, 2);
    raw.Ref(object, "OMFI:TRAK:TrackComponent", segment);
    return object;
  }
  // The mob carries its own edit rate and a UsageCode of 0, and it holds its single track under
  // label 1.
  void Composition(uint32_t segment) {
    const uint32_t object = raw.NewMob("MOBJ");
    raw.Uid(object, "OMFI:MOBJ:MobID", kCompositionID);
    raw.Str(object, "OMFI:MOBJ:Name", "Mix");
    raw.Int(object, "OMFI:MOBJ:UsageCode", "omfi:UsageCodeType", 0, 4);
    raw.Rational(object, "OMFI:CPNT:EditRate", "omfi:ExactEditRate", 48000, 1);
    raw.Refs(object, "OMFI:TRKG:Tracks", {Track(1, segment)});
  }
  std::string Write(const TempDir& dir) {
    WriteFileBytes(dir / "old.omf", raw.Build());
    return (dir / "old.omf").string();
  }
  RawOmf raw{false};
};

// The segment a selector plays and its alternates are shown beneath it.
TEST(InspectRawOmf, SelectorsShowTheirSelectedSegmentAndAlternates) {
  {
    TempDir dir;
    Raw2x f;
    // The selector follows a 1000-long filler, so it and everything beneath it sit at 1000. At
    // 48000 units a second that is 1000 / 48000 ≈ 0.0208 s, shown as 0.021 s.
    const uint32_t selector = f.Segment("SLCT", 500);
    f.raw.Ref(selector, "OMFI:SLCT:Selected", f.Clip(500));
    // Both alternates are expected at the selector's own position, 1000.
    f.raw.Refs(selector, "OMFI:SLCT:Alternates", {f.Segment("FILL", 500), f.Clip(500)});
    const uint32_t sequence = f.Segment("SEQU", 1500);
    f.raw.Refs(sequence, "OMFI:SEQU:Components", {f.Segment("FILL", 1000), selector});
    f.Composition(sequence);
    const std::string path = f.Write(dir);
    ExpectLines(Inspect(path), {
        "      SLCT at 1000 (0.021 s) length 500 omfi:data:Sound\n"
        "        selected: SCLP at 1000 (0.021 s) length 500 omfi:data:Sound -> mob 0.0.0 track 0 start 0\n"
        "        alternate: FILL at 1000 (0.021 s) length 500 omfi:data:Sound\n"
        "        alternate: SCLP at 1000",
    });
    const Json file = Json::parse(Inspect(path, true));
    // The path goes from the first mob's first track, through its sequence, to child 1 (the
    // selector) and then to the selector's children.
    const Json& children = file["mobs"][0]["tracks"][0]["segment"]["children"][1]["children"];
    // The selected segment comes first, followed by the alternates in the order they were stored.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]["role"], "selected");
    EXPECT_EQ(children[0]["class"], "SCLP");
    EXPECT_EQ(children[1]["role"], "alternate");
    EXPECT_EQ(children[2]["role"], "alternate");
    EXPECT_EQ(children[2]["position"], 1000);
  }
  {
    TempDir dir;
    Raw1x f;
    // A 1.x selector names no segment directly. SelectedTrack 2 picks the TRAK labelled 2, which
    // the listing marks "selected track 2", while label 1 is shown plainly.
    const uint32_t selector = f.Component("SLCT", -1);
    f.raw.Int(selector, "OMFI:TRKG:GroupLength", "omfi:Long", 500, 4);
    f.raw.Int(selector, "OMFI:SLCT:SelectedTrack", "omfi:Short", 2, 2);
    f.raw.Refs(selector, "OMFI:TRKG:Tracks", {f.Track(1, f.Component("FILL", 500)), f.Track(2, f.Clip(500))});
    f.Composition(selector);
    // Without a filler in front, the selector starts at 0.
    ExpectLines(Inspect(f.Write(dir)), {
        "    SLCT at 0 (0.000 s) length 500 omfi:data:Sound\n"
        "      track 1: FILL at 0 (0.000 s) length 500 omfi:data:Sound\n"
        "      selected track 2: SCLP at 0 (0.000 s) length 500 omfi:data:Sound",
    });
  }
}

// A gain effect's constant multiplier of 1/2, and an older PVOL group at
// level 2^28 (2^29 is unity): both -6.02 dB.
TEST(InspectRawOmf, ClipGainOfGainEffectsAndPvolGroups) {
  {
    TempDir dir;
    Raw2x f;
    const uint32_t definition = f.raw.New("EDEF");
    f.raw.Str(definition, "OMFI:EDEF:EffectID", "omfi:effect:MonoAudioGain");
    // The multiplier is a constant of rational data kind. The expected listing shows its value as
    // 1/2, which gives -6.02 dB.
    const uint32_t multiplier = f.Segment("CVAL", 500, true);
    f.raw.Bytes(multiplier, "OMFI:CVAL:Value", "omfi:DataValue", {1, 0, 0, 0, 2, 0, 0, 0});
    const uint32_t effect = f.Segment("EFFE", 500);
    f.raw.Ref(effect, "OMFI:EFFE:EffectKind", definition);
    const uint32_t input = f.raw.New("ESLT"), level = f.raw.New("ESLT");
    // The argument IDs appear in the listing as "slot -1" for the clip and "slot 1" for the level.
    f.raw.Int(input, "OMFI:ESLT:ArgID", "omfi:ArgIDType", -1, 4);
    f.raw.Ref(input, "OMFI:ESLT:ArgValue", f.Clip(500));
    f.raw.Int(level, "OMFI:ESLT:ArgID", "omfi:ArgIDType", 1, 4);
    f.raw.Ref(level, "OMFI:ESLT:ArgValue", multiplier);
    f.raw.Refs(effect, "OMFI:EFFE:EffectSlots", {input, level});
    f.Composition(effect);
    const std::string path = f.Write(dir);
    ExpectLines(Inspect(path), {
        "    EFFE at 0 (0.000 s) length 500 omfi:data:Sound omfi:effect:MonoAudioGain gain -6.02 dB (1/2)\n"
        "      slot -1: SCLP at 0",
        "      slot 1: CVAL at 0 (0.000 s) length 500 omfi:data:Rational value 1/2\n",
    });
    const Json file = Json::parse(Inspect(path, true));
    const Json& effectJson = file["mobs"][0]["tracks"][0]["segment"];
    // JSON keeps the gain in dB and the ratio as separate strings.
    EXPECT_EQ(effectJson["gain"], "-6.02 dB");
    EXPECT_EQ(effectJson["gain_ratio"], "1/2");
  }
  {
    TempDir dir;
    Raw1x f;
    // The PVOL is a group like SLCT, with a GroupLength and one track. LevelSet is a one-byte
    // boolean.
    const uint32_t pvol = f.Component("PVOL", -1);
    f.raw.Int(pvol, "OMFI:TRKG:GroupLength", "omfi:Long", 500, 4);
    f.raw.Refs(pvol, "OMFI:TRKG:Tracks", {f.Track(1, f.Clip(500))});
    f.raw.Int(pvol, "OMFI:PVOL:MC:LevelSet", "omfi:Boolean", 1, 1);
    // 1 << 28 = 268435456. Over 536870912 (2^29) that is 1/2, so the expected gain is -6.02 dB.
    f.raw.Int(pvol, "OMFI:PVOL:MC:Level", "omfi:Long", 1 << 28, 4);
    f.Composition(pvol);
    ExpectLines(Inspect(f.Write(dir)), {
        "    PVOL at 0 (0.000 s) length 500 omfi:data:Sound gain -6.02 dB (268435456/536870912)\n"
        "      track 1: SCLP at 0",
    });
  }
}

// Fades on source clips: 2.x types are two bytes, 1.x types four.
TEST(InspectRawOmf, FadesOfSourceClipsInOlderAndNewerFiles) {
  {
    TempDir dir;
    Raw2x f;
    const uint32_t clip = f.Clip(500);
    // In 2.x the fade lengths are Length32 and the types are two-byte FadeType values. Type 1 is
    // listed as linear amplitude and type 2 as linear power.
    f.raw.Int(clip, "OMFI:SCLP:FadeInLength", "omfi:Length32", 12, 4);
    f.raw.Int(clip, "OMFI:SCLP:FadeInType", "omfi:FadeType", 1, 2);
    f.raw.Int(clip, "OMFI:SCLP:FadeOutLength", "omfi:Length32", 24, 4);
    f.raw.Int(clip, "OMFI:SCLP:FadeOutType", "omfi:FadeType", 2, 2);
    f.Composition(clip);
    const std::string path = f.Write(dir);
    ExpectLines(Inspect(path), {"start 0; fade in 12 linear amplitude; fade out 24 linear power\n"});
    const Json file = Json::parse(Inspect(path, true));
    const Json& clipJson = file["mobs"][0]["tracks"][0]["segment"];
    // JSON keeps the numeric fade type, not its name.
    EXPECT_EQ(clipJson["fade_in"], (Json{{"length", 12}, {"type", 1}}));
    EXPECT_EQ(clipJson["fade_out"], (Json{{"length", 24}, {"type", 2}}));
  }
  {
    TempDir dir;
    Raw1x f;
    const uint32_t clip = f.Clip(500);
    // In 1.x both values are four-byte Longs. Type 2 again lists as linear power.
    f.raw.Int(clip, "OMFI:SCLP:FadeInLength", "omfi:Long", 30, 4);
    f.raw.Int(clip, "OMFI:SCLP:FadeInType", "omfi:Long", 2, 4);
    f.Composition(clip);
    const std::string text = Inspect(f.Write(dir));
    ExpectLines(text, {"start 0; fade in 30 linear power\n"});
    // Only a fade in was written, so no fade out may be listed.
    EXPECT_EQ(text.find("fade out"), std::string::npos);
  }
}

// A source mob described by a generic film descriptor is a tape; a name in
// Mac Roman ("Caf" e-acute, trade mark sign) has its bytes escaped in text
// and JSON alike.
TEST(InspectRawOmf, FilmDescribedTapesAndNamesFromOtherCodePages) {
  TempDir dir;
  Raw2x f;
  // A source mob whose MediaDescription is a GMFL must be listed as a tape mob. Its one slot holds
  // a 1000-long clip.
  const uint32_t tape = f.raw.NewMob("SMOB");
  f.raw.Uid(tape, "OMFI:MOBJ:MobID", omfUID_t{1, 20, 2});
  f.raw.Str(tape, "OMFI:MOBJ:Name", "Reel 1");
  f.raw.Refs(tape, "OMFI:MOBJ:Slots", {f.Slot(f.Clip(1000))});
  f.raw.Ref(tape, "OMFI:SMOB:MediaDescription", f.raw.New("GMFL"));
  // The name holds bytes outside ASCII. The listing must show each as a \x escape, and the
  // backslash is doubled in the expected C++ literals.
  f.Composition(f.Clip(500), "Caf\x8E \xAA");
  const std::string path = f.Write(dir);
  ExpectLines(Inspect(path), {"\ntape mob \"Reel 1\" [SMOB] MobID 1.20.2\n", "\ncomposition mob \"Caf\\x8E \\xAA\" [CMOB]"});
  const Json file = Json::parse(Inspect(path, true));
  // The tape is created first and the composition last, and mobs[0] is expected to be the tape.
  ASSERT_EQ(file["mobs"].size(), 2u);
  EXPECT_EQ(file["mobs"][0]["kind"], "tape");
  EXPECT_EQ(file["mobs"][1]["name"], "Caf\\x8E \\xAA");
}

// A sequence that holds itself, and a gain whose ratio has no denominator:
// the listing goes on and says what it could not show.
TEST(InspectRawOmf, LoopsAndMeaninglessValuesAreReportedNotFollowed) {
  TempDir dir;
  Raw2x f;
  const uint32_t definition = f.raw.New("EDEF");
  f.raw.Str(definition, "OMFI:EDEF:EffectID", "omfi:effect:MonoAudioGain");
  const uint32_t multiplier = f.Segment("CVAL", 500, true);
  // The expected listing reads this value's ratio as 1/0, which has no dB value.
  f.raw.Bytes(multiplier, "OMFI:CVAL:Value", "omfi:DataValue", {1, 0, 0, 0, 0, 0, 0, 0});
  const uint32_t effect = f.Segment("EFFE", 500);
  f.raw.Ref(effect, "OMFI:EFFE:EffectKind", definition);
  const uint32_t level = f.raw.New("ESLT");
  f.raw.Int(level, "OMFI:ESLT:ArgID", "omfi:ArgIDType", 1, 4);
  f.raw.Ref(level, "OMFI:ESLT:ArgValue", multiplier);
  // The effect gets only a level slot and no input slot.
  f.raw.Refs(effect, "OMFI:EFFE:EffectSlots", {level});
  const uint32_t sequence = f.Segment("SEQU", 1000);
  // The sequence lists itself as its second component. The listing must stop there with a reason
  // instead of descending again.
  f.raw.Refs(sequence, "OMFI:SEQU:Components", {effect, sequence});
  f.Composition(sequence);
  const std::string path = f.Write(dir);
  ExpectLines(Inspect(path), {" omfi:effect:MonoAudioGain gain ratio 1/0\n",
                              "      SEQU not shown (loop, depth or size limit)\n"});
  const Json file = Json::parse(Inspect(path, true));
  const Json& parts = file["mobs"][0]["tracks"][0]["segment"]["children"];
  // Two children are expected: the effect, and the sequence that was cut off.
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]["gain_ratio"], "1/0");
  // With a 1/0 ratio only gain_ratio is given. No dB figure is written.
  EXPECT_FALSE(parts[0].contains("gain"));
  EXPECT_EQ(parts[1]["cut_off"], "loop, depth or size limit");
}

}  // namespace
}  // namespace tovak::test

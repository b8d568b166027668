// Exported files against the toolkit-written samples: every property on
// every class with the samples' name and type; the 1.x container label, class
// dictionary and identification as the samples have them.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "export_test_support.h"
#include "omf/objects/omf_object_file.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

using omf::BentoContainer;
using omf::BentoValue;
using omf::OmfObjectFile;
using Shape = std::tuple<std::string, std::string, std::string>;  // class, property, type

// Collects every user property of every classed object as a class, property and type triple. A
// file that fails to open gives an empty set, so a missing sample adds nothing to the known
// shapes.
std::set<Shape> ShapesOf(const std::string& path) {
  std::set<Shape> out;
  OmfObjectFile f;
  std::string detail;
  if (f.Open(path, &detail) != OM_ERR_NONE) return out;
  BentoContainer& b = f.container();
  for (uint32_t id : b.objectIds()) {
    std::string cls = f.ClassOf(id);
    // Objects without a class are left out, so only class-bearing objects are compared.
    if (cls.empty()) continue;
    if (cls == "WAVD" || cls == "AIFD") cls = "audio descriptor";  // they share their properties
    for (const BentoValue& v : b.ObjectValues(id))
      if (v.property >= omf::kBentoFirstUserId) out.emplace(cls, b.PropertyName(v.property), b.TypeName(v.type));
  }
  return out;
}

// One export of each kind the writer makes: external and embedded media,
// fades and crossfades.
void ExportEveryKind(const std::string& out, omfFileRev_t revision, bool embed, uint32_t format) {
  TempDir dir;
  const std::string media = (dir / "a.wav").string();
  WriteAudioFile(media, false, 2, 16, 10);
  ExportSetup setup;
  ScriptedHost host;
  host.length = 2000;
  host.channels = 2;
  host.currentAnswers = {0};
  HostAccessTable table = host.Table(kDepthOption16, format);
  // The host is wired in only for embedded exports; an external export refers to the WAV file
  // written above.
  if (embed) setup.sources.hostAccess = &table;
  setup.AddSource(1, media, 2, 2000);
  // The second clip starts at 550, overlapping the first clip's end at 600 by 50, with a 60
  // fade-in. So one export holds a fade-in, a fade-out and a crossfade.
  setup.AddClip(0, media, 100, 500, 20, 30);
  setup.AddClip(0, media, 550, 500, 60, 0, 0, 1);
  auto writer = setup.Writer();
  writer->omfVersion2 = revision == kOmfRev2x;
  writer->embedMedia = embed;
  writer->audioFormat = format;
  // An assertion in a void helper only returns from it, so each caller checks HasFatalFailure.
  ASSERT_EQ(writer->Run(out), 0) << writer->errorDetail;
}

// What no toolkit sample shows: our version text, 1.x attributes, and the
// names a 1.x export gives its sequences, clips and transitions (the 1.x
// samples name only their mobs, with the same property and type).
bool Unsampled(const Shape& s) {
  const auto& [cls, prop, type] = s;
  // A name string on any component is exempt in both revisions, not only in 1.x.
  if (prop == "OMFI:CPNT:Name" && type == "omfi:String") return true;
  return cls == "ATTR" || cls == "ATTB" || prop == "OMFI:CPNT:Attributes" ||
         prop == "OMFI:IDNT:ProductVersionString" || prop == "OMFI:MOBJ:UserAttributes";
}

TEST(ExportFileShape, EveryPropertyAsTheToolkitSamplesHaveIt) {
  TOVAK_REQUIRE_SAMPLES();
  const std::pair<omfFileRev_t, std::vector<std::string>> revisions[] = {
      {kOmfRev2x, {"Simple2x", "Media2x", "SimpFX2x", "TstAttr2x", "rawRef", "Complx2x", "MkOMFLoc"}},
      {kOmfRev1x, {"Simple1x", "M2xF1x", "Complx1x", "SimpFX1x"}},
  };
  // Each revision's known shapes are the union over all its samples, so one export's shape needs
  // to appear in only one sample.
  for (const auto& [revision, samples] : revisions) {
    std::set<Shape> known;
    for (const std::string& s : samples) {
      auto shapes = ShapesOf(SamplePath("omf/" + s + ".omf").string());
      known.insert(shapes.begin(), shapes.end());
    }
    for (bool embed : {false, true}) {
      // Both formats are exported embedded and external, four exports per revision.
      for (uint32_t format : {0x42574156u, 0x41494646u}) {
        TempDir dir;
        const std::string out = (dir / "out.omf").string();
        ExportEveryKind(out, revision, embed, format);
        // This return leaves the whole test, not only the current export.
        if (HasFatalFailure()) return;
        for (const Shape& s : ShapesOf(out)) {
          if (Unsampled(s)) continue;
          EXPECT_TRUE(known.count(s)) << "revision " << revision << (embed ? " embedded " : " external ")
                                      << std::get<0>(s) << " " << std::get<1>(s) << " " << std::get<2>(s);
        }
      }
    }
  }
}

TEST(ExportFileShape, BigEndian1xFileHasALittleEndianContainer) {
  TempDir dir;
  const std::string out = (dir / "out.omf").string();
  ExportEveryKind(out, kOmfRev1x, false, 0x42574156u);  // external media: MM
  if (HasFatalFailure()) return;
  const std::vector<uint8_t> bytes = ReadFileBytes(out);
  ASSERT_GE(bytes.size(), 24u);
  // The container label is taken as the file's last 24 bytes, and bytes 8 to 15 of it are
  // compared.
  const uint8_t* label = bytes.data() + bytes.size() - 24;
  // flags 00 00, bufSize 1, major 1, minor 0, all little-endian.
  const uint8_t expected[8] = {0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00};
  EXPECT_TRUE(std::equal(expected, expected + 8, label + 8));
  OmfObjectFile f;
  std::string detail;
  ASSERT_EQ(f.Open(out, &detail), OM_ERR_NONE) << detail;
  // In 1.x the OMF data order and the container's order differ, big-endian and little-endian
  // respectively.
  EXPECT_TRUE(f.omfBigEndian());
  EXPECT_FALSE(f.container().bigEndian());
  // And the composition still reads back whole.
  const ReadFile file = ReadBack(out);
  ASSERT_EQ(file.compositions.size(), 1u);
  // Filler, fade-in, clip, crossfade, clip, filler.
  EXPECT_EQ(file.compositions[0].tracks.at(0).segments.size(), 6u);
}

TEST(ExportFileShape, ClassDictionaryAndIdentificationOf1xFiles) {
  TempDir dir;
  const std::string out = (dir / "out.omf").string();
  ExportEveryKind(out, kOmfRev1x, true, 0x42574156u);
  if (HasFatalFailure()) return;
  OmfObjectFile f;
  std::string detail;
  ASSERT_EQ(f.Open(out, &detail), OM_ERR_NONE) << detail;
  std::vector<uint32_t> entries;
  // Object 1 is read as the head, which holds the class dictionary and identification list.
  ASSERT_EQ(f.ReadObjRefArray(1, OMFI_HEAD_ClassDictionary, &entries), OM_ERR_NONE);
  std::set<std::pair<std::string, std::string>> classes;  // class, parent
  for (uint32_t e : entries) {
    char tag[4];
    ASSERT_EQ(f.ReadClassID(e, OMFI_CLSD_Class, tag), OM_ERR_NONE);
    uint32_t parent = 0;
    // A class without a parent keeps these four spaces, as the expected set lists them.
    char parentTag[4] = {' ', ' ', ' ', ' '};
    if (f.ReadObjRef(e, OMFI_CLSD_ParentClass, &parent) == OM_ERR_NONE) {
      ASSERT_EQ(f.ReadClassID(parent, OMFI_CLSD_Class, parentTag), OM_ERR_NONE);
    }
    classes.emplace(std::string(tag, 4), std::string(parentTag, 4));
  }
  // As the toolkit's 1.x samples list them.
  const std::set<std::pair<std::string, std::string>> expected = {
      {"MDAT", "    "}, {"RGBA", "DIDD"}, {"IDAT", "MDAT"}, {"CDCI", "DIDD"}, {"IDNT", "    "},
      {"DIDD", "MDFL"}, {"JPED", "CDCI"}, {"JPEG", "IDAT"}, {"MDFL", "    "},
  };
  EXPECT_EQ(classes, expected);

  std::vector<uint32_t> identifications;
  ASSERT_EQ(f.ReadObjRefArray(1, OMFI_HEAD_IdentificationList, &identifications), OM_ERR_NONE);
  ASSERT_EQ(identifications.size(), 1u);
  std::string text;
  ASSERT_EQ(f.ReadString(identifications[0], OMFI_IDNT_CompanyName, &text), OM_ERR_NONE);
  EXPECT_EQ(text, "Ferrowin Ltd");
  ASSERT_EQ(f.ReadString(identifications[0], OMFI_IDNT_ProductName, &text), OM_ERR_NONE);
  EXPECT_EQ(text, "TOVAK OMF Interchange");
  ASSERT_EQ(f.ReadString(identifications[0], OMFI_IDNT_Platform, &text), OM_ERR_NONE);
  EXPECT_EQ(text, "Unspecified");
  int64_t id = 0;
  ASSERT_EQ(f.ReadInteger(identifications[0], OMFI_IDNT_ProductID, &id), OM_ERR_NONE);
  EXPECT_EQ(id, -1609);
  std::vector<uint8_t> toolkit;
  // Up to 16 bytes are allowed, but the toolkit version is expected to hold exactly 10.
  EXPECT_EQ(f.ReadBytes(identifications[0], OMFI_IDNT_ToolkitVersion, 16, &toolkit), OM_ERR_NONE);
  EXPECT_EQ(toolkit.size(), 10u);
}

TEST(ExportFileShape, ByteOrderFollowsMediaAndFormat) {
  struct Case {
    bool embed;
    uint32_t format;
    bool bigEndian;
  } cases[] = {{true, 0x42574156u, false}, {true, 0x41494646u, true}, {false, 0x42574156u, true}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::string out = (dir / "out.omf").string();
    ExportEveryKind(out, kOmfRev2x, c.embed, c.format);
    if (HasFatalFailure()) return;
    OmfObjectFile f;
    std::string detail;
    ASSERT_EQ(f.Open(out, &detail), OM_ERR_NONE) << detail;
    EXPECT_EQ(f.omfBigEndian(), c.bigEndian);
    EXPECT_EQ(f.container().bigEndian(), c.bigEndian);  // 2.x containers follow the OMF order
  }
}

}  // namespace
}  // namespace tovak::test

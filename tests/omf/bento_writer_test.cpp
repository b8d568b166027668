// The Bento container writer: the exact bytes of a small container, the
// layout rules every container we write must keep, both table forms and
// byte orders, streamed values and the size limit.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "omf/container/bento_container.h"
#include "omf/container/bento_writer.h"
#include "omf/objects/omf_write_status.h"
#include "support/test_support.h"

namespace tovak::omf {
namespace {

std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

uint32_t C32(const uint8_t* p, bool be) {
  return be ? (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]
            : (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// The smallest OMF 2.x header container, little-endian, 640 bytes: names
// created in the order the header uses them, the 5-byte timestamp the only
// value of object 1 that needs the data area.
TEST(BentoWriter, SmallestContainerIsExactlyTheDocumentedBytes) {
  test::TempDir dir;
  std::string path = (dir / "small.omf").string();
  BentoWriter w;
  ASSERT_EQ(w.Create(path, BentoTocForm::kByteCoded, false), BentoStatus::kOk);
  auto set = [&](const char* prop, const char* type, std::string bytes, BentoRefs refs = BentoRefs::kNone) {
    uint32_t p = w.PropertyId(prop);
    uint32_t t = w.TypeId(type);
    w.SetValue(1, p, t, bytes, refs);
  };
  set("OMFI:OOBJ:ObjClass", "omfi:ClassID", "HEAD");
  set("OMFI:HEAD:ByteOrder", "omfi:Int16", "II");
  set("OMFI:HEAD:LastModified", "omfi:TimeStamp", std::string("\0\0\0\x2f\0", 5));
  set("OMFI:HEAD:Version", "omfi:VersionType", std::string("\x02\x00", 2));
  set("OMFI:HEAD:Mobs", "omfi:ObjRefArray", std::string(2, '\0'), BentoRefs::kArray);
  set("OMFI:HEAD:MediaData", "omfi:ObjRefArray", std::string(2, '\0'), BentoRefs::kArray);
  ASSERT_EQ(w.Close(), BentoStatus::kOk);
  std::vector<uint8_t> expected = FromHex(
      "0000002f004f4d46493a4f4f424a3a4f626a436c617373006f6d66693a436c61"
      "73734944004f4d46493a484541443a427974654f72646572006f6d66693a496e"
      "743136004f4d46493a484541443a4c6173744d6f646966696564006f6d66693a"
      "54696d655374616d70004f4d46493a484541443a56657273696f6e006f6d6669"
      "3a56657273696f6e54797065004f4d46493a484541443a4d6f6273006f6d6669"
      "3a4f626a5265664172726179004f4d46493a484541443a4d6564696144617461"
      "00ffffff0101000000020000001300000004010000000d0b0001000203000000"
      "130000000d0000010002040000001300000005c4000000a40100000205000000"
      "130000000500000000800200000206000000130000000d000000000200000100"
      "010001000d484541440202000100030001000b49490000020400010005000100"
      "0500000000050000000206000100070001000b02000000020800010009000100"
      "0b00000000020a000100090001000b0000000001000001001800000015000000"
      "0505000000130000000101000100170000001500000005180000000d00000001"
      "0200010018000000150000000525000000140000000103000100170000001500"
      "000005390000000b000000010400010018000000150000000544000000170000"
      "0001050001001700000015000000055b0000000f000000010600010018000000"
      "15000000056a0000001200000001070001001700000015000000057c00000011"
      "00000001080001001800000015000000058d0000000f00000001090001001700"
      "000015000000059c00000011000000010a000100180000001500000005ad0000"
      "001400000018ffffa4434da5486472d70101010002000000c4000000a4010000");
  EXPECT_EQ(test::ReadFileBytes(path), expected);
}

struct FormCase {
  BentoTocForm form;
  bool bigEndian;
};

// Named for the test list and failures; printing the bytes would read padding.
void PrintTo(const FormCase& c, std::ostream* os) {
  *os << (c.form == BentoTocForm::kByteCoded ? "byte-coded" : "fixed-entry") << " table, "
      << (c.bigEndian ? "big-endian" : "little-endian");
}

class BentoWriterForms : public ::testing::TestWithParam<FormCase> {};

// Enough objects to fill several table blocks, references, a streamed value
// and an immediate of every size; read back by our reader and checked
// against the layout rules.
TEST_P(BentoWriterForms, WritesAContainerOurReaderReadsBackRowForRow) {
  const FormCase c = GetParam();
  test::TempDir dir;
  std::string path = (dir / "c.omf").string();
  BentoWriter w;
  ASSERT_EQ(w.Create(path, c.form, c.bigEndian), BentoStatus::kOk);
  uint32_t pName = w.PropertyId("OMFI:Test:Name");
  uint32_t pRef = w.PropertyId("OMFI:Test:Ref");
  uint32_t pData = w.PropertyId("OMFI:Test:Data");
  uint32_t tString = w.TypeId("omfi:String");
  uint32_t tRef = w.TypeId("omfi:ObjRef");
  uint32_t tArray = w.TypeId("omfi:ObjRefArray");
  uint32_t tBytes = w.TypeId("omfi:DataValue");
  w.SetValue(1, pName, tString, "HEAD");
  std::vector<uint32_t> ids;
  for (int i = 0; i < 300; ++i) {
    uint32_t id = w.NewObject();
    ids.push_back(id);
    w.SetValue(id, pName, tString, std::string(static_cast<size_t>(i % 7), 'a' + char(i % 26)));
    if (i > 0) {
      uint8_t key[4];
      uint32_t t = ids[static_cast<size_t>(i - 1)];
      for (int b = 0; b < 4; ++b) key[b] = uint8_t(c.bigEndian ? t >> (24 - 8 * b) : t >> (8 * b));
      w.SetValue(id, pRef, tRef, std::string(reinterpret_cast<char*>(key), 4), BentoRefs::kSingle);
    }
  }
  // An array referring to the first three objects.
  std::string array(2, '\0');
  array[c.bigEndian ? 1 : 0] = 3;
  for (int i = 0; i < 3; ++i) {
    uint32_t t = ids[static_cast<size_t>(i)];
    for (int b = 0; b < 4; ++b) array.push_back(char(uint8_t(c.bigEndian ? t >> (24 - 8 * b) : t >> (8 * b))));
  }
  w.SetValue(1, w.PropertyId("OMFI:Test:List"), tArray, array, BentoRefs::kArray);
  // A streamed value with its first bytes patched after the rest.
  uint32_t media = w.NewObject();
  ASSERT_EQ(w.BeginStream(media, pData, tBytes), BentoStatus::kOk);
  std::vector<uint8_t> bytes(100000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
  ASSERT_EQ(w.WriteStream("XXXX", 4), BentoStatus::kOk);
  ASSERT_EQ(w.WriteStream(bytes.data() + 4, bytes.size() - 4), BentoStatus::kOk);
  ASSERT_EQ(w.PatchStream(0, bytes.data(), 4), BentoStatus::kOk);
  ASSERT_EQ(w.EndStream(), BentoStatus::kOk);
  ASSERT_EQ(w.Close(), BentoStatus::kOk);

  std::vector<uint8_t> file = test::ReadFileBytes(path);
  ASSERT_GE(file.size(), 24u);
  const uint8_t* label = file.data() + file.size() - 24;
  bool be = c.bigEndian;
  bool byteCoded = c.form == BentoTocForm::kByteCoded;
  EXPECT_EQ(C32(label + 16, be) + C32(label + 20, be) + 24, file.size());
  EXPECT_EQ(C32(label + 16, be) % 4, 0u);
  EXPECT_EQ(label[be ? 13 : 12], byteCoded ? 2 : 1);
  EXPECT_EQ(label[8], byteCoded && !be ? 1 : 0);

  BentoContainer r;
  std::string detail;
  ASSERT_EQ(r.Open(path, &detail), BentoStatus::kOk) << detail;
  EXPECT_TRUE(r.warnings().empty()) << r.warnings().front();
  EXPECT_EQ(r.bigEndian(), be);
  // Object 1 first, its container properties 2..6 in order, 4 and 5 true.
  auto head = r.ObjectValues(1);
  ASSERT_GE(head.size(), 5u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(head[i].property, i + 2);
  // 4 and 5 describe the table and the whole file, so they lie outside the
  // data area: compare their segments, not their bytes.
  ASSERT_EQ(r.Segments(head[2]).size(), 1u);
  EXPECT_EQ(r.Segments(head[2])[0].offset, C32(label + 16, be));
  EXPECT_EQ(r.Segments(head[2])[0].length, C32(label + 20, be));
  ASSERT_EQ(r.Segments(head[3]).size(), 1u);
  EXPECT_EQ(r.Segments(head[3])[0].offset, 0u);
  EXPECT_EQ(r.Segments(head[3])[0].length, file.size());
  std::vector<uint8_t> v8;
  ASSERT_EQ(r.ReadValueBytes(head[0], 4, &v8), BentoStatus::kOk);
  EXPECT_GT(C32(v8.data(), be), r.objectIds().back());

  EXPECT_EQ(r.PropertyName(pName), "OMFI:Test:Name");
  EXPECT_EQ(r.TypeName(tArray), "omfi:ObjRefArray");
  for (int i = 0; i < 300; ++i) {
    const BentoValue* v = r.FindValue(ids[static_cast<size_t>(i)], pName);
    ASSERT_NE(v, nullptr);
    std::vector<uint8_t> s;
    ASSERT_EQ(r.ReadValueBytes(*v, 100, &s), BentoStatus::kOk);
    EXPECT_EQ(std::string(s.begin(), s.end()), std::string(static_cast<size_t>(i % 7), 'a' + char(i % 26)));
    if (i == 0) continue;
    const BentoValue* ref = r.FindValue(ids[static_cast<size_t>(i)], pRef);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->referenceList != 0, byteCoded);
    ASSERT_EQ(r.ReadValueBytes(*ref, 4, &s), BentoStatus::kOk);
    EXPECT_EQ(r.ResolveKey(*ref, r.LoadC32(s.data())), ids[static_cast<size_t>(i - 1)]);
    if (byteCoded) {
      // The recording object maps the key to the same id.
      const BentoValue* list = r.FindValue(ref->referenceList, 31);
      ASSERT_NE(list, nullptr);
      std::vector<uint8_t> entry;
      ASSERT_EQ(r.ReadValueBytes(*list, 8, &entry), BentoStatus::kOk);
      EXPECT_EQ(std::memcmp(entry.data(), s.data(), 4), 0);
      EXPECT_EQ(C32(entry.data() + 4, be), ids[static_cast<size_t>(i - 1)]);
    }
  }
  const BentoValue* data = r.FindValue(media, pData);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->segmentCount, 1u);
  std::vector<uint8_t> back;
  ASSERT_EQ(r.ReadValueBytes(*data, bytes.size(), &back), BentoStatus::kOk);
  EXPECT_EQ(back, bytes);

  // Every value of 4 bytes or fewer is immediate, every other one is a
  // single segment before the table; objects ascend.
  uint32_t last = 0;
  for (uint32_t id : r.objectIds()) {
    EXPECT_GT(id, last);
    last = id;
    for (const BentoValue& v : r.ObjectValues(id)) {
      if (id == 1 && (v.property == 4 || v.property == 5)) continue;
      auto segs = r.Segments(v);
      ASSERT_EQ(segs.size(), 1u);
      EXPECT_EQ(segs[0].immediate, v.length <= 4);
      if (!segs[0].immediate) {
        EXPECT_LE(segs[0].offset + segs[0].length, C32(label + 16, be));
      }
    }
  }
  if (byteCoded) {
    // No entry straddles a block; each block's first 01/02 is followed by 04.
    uint32_t tocOffset = C32(label + 16, be), tocSize = C32(label + 20, be);
    EXPECT_GT(tocSize, 2048u);
    for (uint32_t block = 0; block < tocSize; block += 1024) {
      const uint8_t* b = file.data() + tocOffset + block;
      size_t n = std::min<size_t>(1024, tocSize - block);
      size_t pos = 0;
      bool sawObjectEntry = false;
      while (pos < n) {
        uint8_t code = b[pos];
        if (code == 0xFF) { ++pos; continue; }
        if (code == 0x18) break;
        size_t size = code == 0x01 ? 12 : code == 0x02 ? 8 : code == 0x09 ? 0 : code == 0x05 ? 8 : 4;
        ASSERT_LE(pos + 1 + size, n) << "entry crosses a block";
        if ((code == 0x01 || code == 0x02) && !sawObjectEntry) {
          sawObjectEntry = true;
          EXPECT_EQ(b[pos + 1 + size], 0x04);
        }
        pos += 1 + size;
      }
    }
  } else {
    EXPECT_EQ(C32(label + 20, be) % 24, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(AllForms, BentoWriterForms,
                         ::testing::Values(FormCase{BentoTocForm::kByteCoded, false},
                                           FormCase{BentoTocForm::kByteCoded, true},
                                           FormCase{BentoTocForm::kFixedEntries, false},
                                           FormCase{BentoTocForm::kFixedEntries, true}));

TEST(BentoWriter, RefusesToPassTheSizeLimitAndLeavesNoFile) {
  test::TempDir dir;
  std::string path = (dir / "big.omf").string();
  BentoWriter w;
  ASSERT_EQ(w.Create(path, BentoTocForm::kByteCoded, false), BentoStatus::kOk);
  w.file().SetSizeLimit(64 * 1024);
  uint32_t o = w.NewObject();
  ASSERT_EQ(w.BeginStream(o, w.PropertyId("OMFI:Test:Data"), w.TypeId("omfi:DataValue")), BentoStatus::kOk);
  std::vector<uint8_t> block(40000);
  EXPECT_EQ(w.WriteStream(block.data(), block.size()), BentoStatus::kOk);
  EXPECT_EQ(w.WriteStream(block.data(), block.size()), BentoStatus::kFileTooLarge);
  ASSERT_TRUE(std::filesystem::exists(path));
  // The refusal sticks: the value lost bytes, so the container cannot be
  // finished, and closing it takes the partial file away.
  EXPECT_EQ(w.WriteStream(block.data(), 1), BentoStatus::kFileTooLarge);
  EXPECT_EQ(w.EndStream(), BentoStatus::kOk);
  EXPECT_EQ(w.Close(), BentoStatus::kFileTooLarge);
  EXPECT_FALSE(std::filesystem::exists(path));
  // The table itself may not pass the limit either.
  BentoWriter w2;
  ASSERT_EQ(w2.Create(path, BentoTocForm::kFixedEntries, false), BentoStatus::kOk);
  w2.file().SetSizeLimit(1000);
  for (int i = 0; i < 100; ++i) w2.SetValue(w2.NewObject(), w2.PropertyId("OMFI:Test:N"), w2.TypeId("omfi:Int32"), "abcd");
  EXPECT_EQ(w2.Close(), BentoStatus::kFileTooLarge);
  EXPECT_FALSE(std::filesystem::exists(path));
  // A container given up on is removed too.
  BentoWriter w3;
  ASSERT_EQ(w3.Create(path, BentoTocForm::kByteCoded, false), BentoStatus::kOk);
  ASSERT_TRUE(std::filesystem::exists(path));
  w3.Discard();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(BentoWriter, BadPathAndCallsOutOfOrderFailCleanly) {
  test::TempDir dir;
  BentoWriter w;
  EXPECT_EQ(w.Create((dir / "no" / "such" / "x.omf").string(), BentoTocForm::kByteCoded, false),
            BentoStatus::kCreateFailed);
  EXPECT_EQ(w.Close(), BentoStatus::kNotWritable);
  BentoWriter w2;
  std::string path = (dir / "x.omf").string();
  ASSERT_EQ(w2.Create(path, BentoTocForm::kByteCoded, false), BentoStatus::kOk);
  EXPECT_EQ(w2.WriteStream("x", 1), BentoStatus::kWrongOrder);
  EXPECT_EQ(w2.EndStream(), BentoStatus::kWrongOrder);
  EXPECT_EQ(w2.BeginStream(0x12345, 24, 21), BentoStatus::kWrongOrder);  // no such object
  uint32_t o = w2.NewObject();
  ASSERT_EQ(w2.BeginStream(o, w2.PropertyId("OMFI:Test:Data"), w2.TypeId("omfi:DataValue")), BentoStatus::kOk);
  EXPECT_EQ(w2.BeginStream(o, 24, 21), BentoStatus::kWrongOrder);  // one stream at a time
  // Closing with a stream still open is a fault: nothing is left behind.
  EXPECT_EQ(w2.Close(), BentoStatus::kWrongOrder);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(w2.Close(), BentoStatus::kNotWritable);
}

}  // namespace
}  // namespace tovak::omf

// The Bento writer's value store: a large, varied container (values set,
// replaced shorter and longer, grown, removed with their objects, streamed
// between others, longer than a store block) comes out as exactly the bytes
// the writer produced before its store was made compact. The hashes were
// taken from that earlier writer, so a change in layout or order shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "omf/container/bento_writer.h"
#include "support/test_support.h"

namespace tovak::omf {
namespace {

struct Lcg {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
};

std::string C32(uint32_t v, bool bigEndian) {
  char b[4];
  for (int i = 0; i < 4; ++i) b[i] = char(v >> (bigEndian ? 24 - 8 * i : 8 * i));
  return std::string(b, 4);
}

std::string Bytes(Lcg& random, size_t n) {
  std::string b(n, '\0');
  for (char& c : b) c = char(random.Next());
  return b;
}

// Fills a container with a fixed mix of values, the list property grown by
// `grow`, and closes it.
template <typename Grow>
void Workload(BentoWriter& w, bool bigEndian, Grow grow) {
  Lcg random{42};
  const uint32_t types[3] = {w.TypeId("omfi:Int32"), w.TypeId("omfi:String"), w.TypeId("omfi:ObjRefArray")};
  std::vector<uint32_t> properties;
  for (int i = 0; i < 12; ++i) properties.push_back(w.PropertyId("OMFI:Test:P" + std::to_string(i)));
  const uint32_t list = w.PropertyId("OMFI:Test:List");
  w.SetValue(1, properties[0], types[1], "head value");
  std::vector<uint32_t> objects;
  const uint32_t listOwner = w.NewObject();
  w.SetValue(listOwner, list, types[2], std::string(2, '\0'), BentoRefs::kArray);
  for (int i = 0; i < 3000; ++i) {
    const uint32_t o = w.NewObject();
    objects.push_back(o);
    const uint32_t count = 1 + random.Next() % 8;
    for (uint32_t k = 0; k < count; ++k) {
      const uint32_t p = properties[random.Next() % properties.size()];
      const uint32_t kind = random.Next() % 4;
      if (kind == 0) {
        w.SetValue(o, p, types[2], C32(objects[random.Next() % objects.size()], bigEndian), BentoRefs::kSingle);
      } else if (kind == 1) {
        std::string array = std::string(1, char(2)) + std::string(1, '\0');
        array += C32(objects[random.Next() % objects.size()], bigEndian) + C32(o, bigEndian);
        w.SetValue(o, p, types[2], array, BentoRefs::kArray);
      } else {
        w.SetValue(o, p, types[kind - 1], Bytes(random, random.Next() % 41));
      }
    }
    // Earlier values replaced by shorter and longer ones.
    if (i % 7 == 3) {
      const uint32_t earlier = objects[random.Next() % objects.size()];
      w.SetValue(earlier, properties[random.Next() % 3], types[1], Bytes(random, random.Next() % 60));
    }
    if (i % 10 == 0) grow(w, listOwner, list, C32(o, bigEndian));
    if (i % 500 == 250) w.RemoveObject(objects[random.Next() % objects.size()]);
    if (i == 1500) {
      ASSERT_EQ(w.BeginStream(o, list, types[0]), BentoStatus::kOk);
      const std::string media = Bytes(random, 5000);
      ASSERT_EQ(w.WriteStream(media.data(), media.size()), BentoStatus::kOk);
      ASSERT_EQ(w.EndStream(), BentoStatus::kOk);
    }
  }
  w.SetValue(objects[5], properties[1], types[1], Bytes(random, 3 << 20));  // beyond one block
  w.SetValue(objects[6], properties[1], types[1], "after the long one");
  ASSERT_EQ(w.Close(), BentoStatus::kOk);
}

// The list grown by replacing it whole.
void GrowBySetting(BentoWriter& w, uint32_t object, uint32_t property, const std::string& key) {
  uint32_t type = 0;
  auto v = w.Value(object, property, &type);
  ASSERT_TRUE(v);
  std::string value(*v);
  const bool bigEndian = w.bigEndian();
  const uint32_t count = bigEndian ? (uint8_t(value[0]) << 8 | uint8_t(value[1])) : (uint8_t(value[1]) << 8 | uint8_t(value[0]));
  value[bigEndian ? 0 : 1] = char((count + 1) >> 8);
  value[bigEndian ? 1 : 0] = char(count + 1);
  value += key;
  w.SetValue(object, property, type, value, BentoRefs::kArray);
}

uint64_t FileHash(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : bytes) h = (h ^ uint8_t(c)) * 1099511628211ull;
  return h;
}

TEST(BentoWriterStore, ManyValuesComeOutAsTheEarlierStoreWroteThem) {
  struct Case {
    BentoTocForm form;
    bool bigEndian;
    uint64_t hash;
  };
  const Case cases[] = {
      {BentoTocForm::kByteCoded, false, 11753283562760441469ull},
      {BentoTocForm::kByteCoded, true, 16690429110251510903ull},
      {BentoTocForm::kFixedEntries, false, 321530418425609112ull},
      {BentoTocForm::kFixedEntries, true, 9094220646575958872ull},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    const std::string path = (dir / "store.bento").string();
    BentoWriter w;
    ASSERT_EQ(w.Create(path, c.form, c.bigEndian), BentoStatus::kOk);
    Workload(w, c.bigEndian, GrowBySetting);
    EXPECT_EQ(FileHash(path), c.hash) << "form " << int(c.form) << (c.bigEndian ? " MM" : " II");
  }
}

// Growing a value in place gives the bytes that replacing it whole gives.
TEST(BentoWriterStore, GrownValuesEqualValuesSetWhole) {
  test::TempDir dir;
  for (bool bigEndian : {false, true}) {
    const std::string set = (dir / "set.bento").string(), grown = (dir / "grown.bento").string();
    BentoWriter a, b;
    ASSERT_EQ(a.Create(set, BentoTocForm::kByteCoded, bigEndian), BentoStatus::kOk);
    ASSERT_EQ(b.Create(grown, BentoTocForm::kByteCoded, bigEndian), BentoStatus::kOk);
    Workload(a, bigEndian, GrowBySetting);
    Workload(b, bigEndian, [](BentoWriter& w, uint32_t object, uint32_t property, const std::string& key) {
      std::span<char> v = w.GrowValue(object, property, key.size());
      ASSERT_GE(v.size(), 2 + key.size());
      const bool be = w.bigEndian();
      const uint32_t count = (be ? (uint8_t(v[0]) << 8 | uint8_t(v[1])) : (uint8_t(v[1]) << 8 | uint8_t(v[0]))) + 1;
      v[be ? 0 : 1] = char(count >> 8);
      v[be ? 1 : 0] = char(count);
      std::copy(key.begin(), key.end(), v.end() - key.size());
    });
    EXPECT_EQ(FileHash(grown), FileHash(set));
  }
}

}  // namespace
}  // namespace tovak::omf

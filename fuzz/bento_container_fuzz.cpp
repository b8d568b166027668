// libFuzzer target: the Bento container reader on raw bytes: label, table of
// contents, names, and every value read back through its segments.
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "omf/container/bento_container.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = tovak::fuzz::WriteInput(data, size, ".bento");
  if (path.empty()) return 0;
  tovak::omf::BentoContainer container;
  std::string detail;
  if (container.Open(path, &detail)) return 0;  // a status converts to true on failure
  std::vector<uint8_t> buffer(4096);
  for (uint32_t id : container.objectIds()) {
    for (const tovak::omf::BentoValue& value : container.ObjectValues(id)) {
      container.PropertyName(value.property);
      container.TypeName(value.type);
      // The first and the last bytes: a value may claim far more than the file holds.
      const size_t head = value.length < buffer.size() ? static_cast<size_t>(value.length) : buffer.size();
      if (!container.ReadValue(value, 0, buffer.data(), head) && value.length > head)
        (void)container.ReadValue(value, value.length - head, buffer.data(), head);
    }
  }
  container.PropertyId("OMFI:HEAD:Mobs");
  container.TypeId("omfi:ObjRef");
  return 0;
}

#include "platform/guid.h"

#include <objbase.h>
#include <windows.h>

namespace tovak {

// The system's own version-4 GUID; its fields are numbers, so they are
// taken over as they are.
bool NewGuid(Guid& guid) {
  GUID made{};
  if (FAILED(CoCreateGuid(&made))) return false;
  guid.data1 = made.Data1;
  guid.data2 = made.Data2;
  guid.data3 = made.Data3;
  for (size_t i = 0; i < 8; ++i) guid.data4[i] = made.Data4[i];
  return true;
}

}  // namespace tovak

/*
 * Renders a Guid as 36 lowercase hyphenated characters, which with the terminator fit in the
 * 40-byte buffer.
 */
#include "platform/guid.h"

#include <cstdio>

namespace tovak {

std::string FormatGuid(const Guid& guid) {
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.data1, guid.data2,
                guid.data3, guid.data4[0], guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5],
                guid.data4[6], guid.data4[7]);
  return text;
}

}  // namespace tovak

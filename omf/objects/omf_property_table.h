// The names behind the property numbers of omf_properties.h.
#pragma once
#include <cstddef>

#include "omf/objects/omf_properties.h"

namespace tovak::omf {

struct PropertyNames {
  omfProperty_t number;
  const char* name1x;     // OMF 1.x name, or null when 1.x has none
  const char* name2x;     // OMF 2.x name, or null
  const char* alternate;  // another spelling met in real files, or null
};

// The entry of a number, or null when the number is not ours.
const PropertyNames* FindPropertyNames(omfProperty_t number);
// Every entry, for building per-file lookups.
const PropertyNames* PropertyTable(std::size_t* count);

}  // namespace tovak::omf

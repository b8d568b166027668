// The standard OMF class hierarchies (1.x and 2.x) and vendor classes.
#pragma once
#include <string>

namespace tovak::omf {

// Parent of a class the format defines ("" for a root); false when the
// class is not a standard one of that revision.
bool StandardClassParent(const std::string& tag, bool is2x, std::string* parent);
// Parent of a class some vendors write without registering it; false when
// the class is not one of those.
bool VendorClassParent(const std::string& tag, bool is2x, std::string* parent);

}  // namespace tovak::omf

// What every system's module-version tests expect of a version read back:
// the library's own, or none at all.
#pragma once
#include <gtest/gtest.h>

#include "module_identity.h"
#include "platform/module_version.h"

namespace tovak::test {

inline void ExpectTheLibrarysVersion(const ModuleVersion& version) {
  EXPECT_EQ(FormatVersion(version), "0.3.11.0");
  EXPECT_EQ(version.fileVersion[0], 0);
  EXPECT_EQ(version.fileVersion[1], 3);
  EXPECT_EQ(version.fileVersion[2], 11);
  EXPECT_EQ(version.fileVersion[3], 0);
  EXPECT_EQ(version.companyName, "Ferrowin Ltd");
  EXPECT_EQ(version.productName, "Tovak OMF Module");
  EXPECT_EQ(version.legalNotice, TOVAK_LEGAL_NOTICE);
}

inline void ExpectNoVersion(const ModuleVersion& version) {
  EXPECT_EQ(FormatVersion(version), "0.0.0.0");
  EXPECT_EQ(version.productName, "");
  EXPECT_EQ(version.companyName, "");
  EXPECT_EQ(version.legalNotice, "");
}

}  // namespace tovak::test

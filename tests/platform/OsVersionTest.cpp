/*
 * Sets an OS version on the headless host that the fixture installs, then compares the answers of
 * three version queries with the flags of a table row. One test body serves all rows.
 */
#include "engine/platform/OsVersion.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/PlatformFixture.h"

namespace {

struct VersionCase {
  int major, minor;
  bool after420, from420, from52;
};

// Test name parts may hold only letters, digits and underscores, so 4.10 becomes Version4_10 and
// not the dotted form PrintTo writes.
std::string VersionName(const VersionCase& c) {
  return "Version" + std::to_string(c.major) + "_" + std::to_string(c.minor);
}

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.major << "." << c.minor; }

class OsVersionTable : public PlatformFixture,
                       public ::testing::WithParamInterface<VersionCase> {};

TEST_P(OsVersionTable, ComparesMajorThenMinor) {
  const VersionCase& c = GetParam();
  host_->SetOsVersion(c.major, c.minor);
  EXPECT_EQ(IsOsAfter420(), c.after420);
  EXPECT_EQ(IsOs420OrLater(), c.from420);
  EXPECT_EQ(IsOs52OrLater(), c.from52);
}

// 4.20 itself must fail the strict check and pass the inclusive one. 5.1 and 6.0 have small minors
// but higher majors, so comparing minors alone would fail them.
INSTANTIATE_TEST_SUITE_P(Versions, OsVersionTable,
                         ::testing::Values(VersionCase{4, 10, false, false, false},
                                           VersionCase{4, 20, false, true, false},
                                           VersionCase{4, 21, true, true, false},
                                           VersionCase{5, 1, true, true, false},
                                           VersionCase{5, 2, true, true, true},
                                           VersionCase{6, 0, true, true, true},
                                           VersionCase{6, 1, true, true, true}),
                         [](const auto& info) { return VersionName(info.param); });

}  // namespace

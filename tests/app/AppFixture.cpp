/*
 * Builds a small zip with one stored and one deflated entry; a failed write ends this helper, not
 * the calling test.
 */
#include "tests/app/AppFixture.h"

#include "tools/pakgen/ZipWriter.h"

void AppTest::WriteArchive(const std::string& name) {
  ZipWriter zip;
  zip.AddStored("readme.txt", std::string("stand-in data"));
  zip.AddDeflated("Levels\\level001.pzm", std::string(64, 'x'));
  ASSERT_TRUE(ZipWriter::WriteFile((dir_ / name).string(), zip.Finish()));
}

// A program folder the engine cannot name itself (here outside Windows-1252)
// still holds the archive and the plain files the program reads.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "tests/app/AppFixture.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

namespace fs = std::filesystem;

// The folder name is written as UTF-8 bytes, and its Cyrillic letters have no place in
// Windows-1252.
TEST_F(AppTest, ProgramFolderOutsideTheCodePageOpensItsArchiveAndFiles) {
  // "Программа"
  const fs::path folder =
      dir_ / "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0";
  fs::create_directories(folder / "Levels");
  ZipWriter zip;
  zip.AddStored("readme.txt", std::string("stand-in data"));
  // The archive lies in the program folder itself, under the name the app looks for.
  ASSERT_TRUE(ZipWriter::WriteFile((folder / kTestArchiveName).string(), zip.Finish()));
  {
    std::FILE* plain = std::fopen((folder / "Levels" / "level001.txt").string().c_str(), "wb");
    ASSERT_NE(plain, nullptr);
    std::fputs("level", plain);
    std::fclose(plain);
  }
  // The last part stands for the program; what comes before it is the folder.
  host_->SetProgramPath((folder / "brastle").string());

  TestApp app;
  ASSERT_TRUE(app.LoadOptions());
  ASSERT_TRUE(app.Initialise(240, 320)) << app.initError;
  int32_t index = -1;
  // Finding the entry shows that the archive opened was the one written above.
  EXPECT_EQ(app.mainArchive->Find("readme.txt", &index), kPakDone);

  MemoryFile level;
  // The engine's path uses backslashes, unlike the host path the file was written with.
  ASSERT_TRUE(level.OpenFromDisk(&app, app.GetProgramFolder() + String("Levels\\level001.txt"),
                                 kFileRead));
  // fputs writes the five letters without a terminator.
  EXPECT_EQ(level.GetSize(), 5);
}

}  // namespace

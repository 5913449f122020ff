// Moving the options record to and from "global.opt" in the save folder.
#pragma once

#include <cstdint>
#include <functional>

class EngineApp;
class File;

// Reads the whole file into memory and hands it to read from its start;
// false when the file cannot be read or read answers false.
bool ReadOptionsFile(EngineApp* app, const std::function<bool(File&)>& read);

// Lets write fill a memory buffer of the options' fixed size, then saves what
// it wrote over the file. False only when the buffer cannot be made or write
// fails; the disk write itself is not examined.
bool WriteOptionsFile(EngineApp* app, const std::function<bool(File&)>& write);

// The field-by-field form: the same calls write or read, and short transfers
// are counted so the caller tests once at the end.
class OptionsSerializer {
 public:
  OptionsSerializer(File& file, bool writing) : file_(file), writing_(writing) {}

  void Raw(uint8_t* bytes, int32_t n);
  void Int32(int32_t& value);
  void BoolByte(uint8_t& value);
  // An 8-bit string that must read back as text exactly.
  void Marker(const char* text);

  bool Succeeded() const { return ok_ && shortfall_ == 0; }

 private:
  void Count(int32_t expected, int32_t moved);

  File& file_;
  bool writing_;
  bool ok_ = true;
  int32_t shortfall_ = 0;
};

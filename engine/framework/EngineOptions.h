// The engine's part of the options record and of "global.opt": sound switches
// and volumes, the table of 32 key codes with their flags and the orientation
// choice. The file holds the 192-byte engine block framed by "APPS".."APPE",
// then a derived class's own framed block, then whatever the derived class
// writes behind them.
#pragma once

#include <cstdint>

class EngineApp;
class File;

// The four characters of a tag as one value, the first in the low byte; 0 for null.
uint32_t TagValue(const char* text);

// A derived class's framed block ("DRVS".."DRVE" for the game). The block is
// moved as a byte image, so its layout is the block's own business.
class OptionsBlock {
 public:
  virtual ~OptionsBlock() = default;
  // Bytes from the start tag to the end tag inclusive.
  virtual int BlockSize() const = 0;
  // Writes the whole image, tags included, into BlockSize() bytes.
  virtual void EncodeBlock(uint8_t* image) const = 0;
  // Takes the fields from an image whose tags were checked.
  virtual void DecodeBlock(const uint8_t* image) = 0;
  // Puts "DRVS" and "DRVE" back into the block's tag fields.
  virtual void StampBlockTags() = 0;
  // Zeroes every field; the tags are stamped afterwards.
  virtual void ClearBlock() = 0;
};

class EngineOptions {
 public:
  static constexpr int kKeyCount = 32;
  static constexpr int kEngineBlockSize = 192;
  static constexpr int kSaveBufferSize = 15000;

  EngineOptions();
  EngineOptions(const EngineOptions&) = delete;
  EngineOptions& operator=(const EngineOptions&) = delete;

  virtual ~EngineOptions();
  virtual void SetDefaultKeys();
  // Every default, then SetDefaultKeys.
  virtual void SetDefaults();
  virtual bool UsesSerializedForm();
  // A failed read leaves the fields as they were, tags restamped.
  virtual bool ReadBlocks(File& file);
  virtual bool WriteBlocks(File& file);
  // The field-by-field form, used only when UsesSerializedForm answers true.
  virtual bool Serialize(File& file, bool writing);

  // "global.opt" in the application's save folder. A failed load leaves the
  // whole record cleared (Clear) for the caller's defaults. Save answers
  // whether the file was written; it goes through a temporary name, so a
  // failure keeps the previous file.
  bool Load(EngineApp* app);
  bool Save(EngineApp* app);
  void StampTags();
  // Every field 0, the derived block's too, then the tags stamped.
  void Clear();

  // The engine block as it lies in the file, and back. Decode does not look
  // at the tags and clamps the volumes to 0..100.
  void EncodeEngineBlock(uint8_t* image) const;
  void DecodeEngineBlock(const uint8_t* image);

  // Null when the derived class has no block of its own.
  OptionsBlock* derivedBlock = nullptr;
  uint32_t startTag = 0;
  uint8_t effectsOn = 0;
  int32_t effectsVolume = 0;
  uint8_t musicOn = 0;
  int32_t musicVolume = 0;
  uint8_t mute = 0;
  int32_t keyCodes[kKeyCount] = {};
  uint8_t keyFlags[kKeyCount] = {};
  // 0 none stored, -2 automatic, 1 or 2 a turned screen.
  int32_t orientationChoice = 0;
  uint32_t endTag = 0;
  int32_t version = 1;

};

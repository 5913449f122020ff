/*
 * Opens a ZIP-style archive, finds members by name and unpacks them into memory. Both ways of
 * opening end in ReadDirectory, which loads the central directory as one block, points entries_
 * into it and fills names_ in the same order, so one index serves both tables. A caller goes from
 * Find to GetEntrySize, allocates, then calls Extract, which seeks in the shared file_ and passes
 * deflated data on to Inflate. Queries are refused while entryCount_ is 0, and it stays 0 until
 * the headers have been checked. Reset ends the life of the file, the block and both tables
 * together.
 */
#include "engine/io/PakArchive.h"

#include <zlib.h>

#include <cstring>
#include <new>
#include <string>

#include "engine/base/AppServices.h"
#include "engine/io/DiskFile.h"
#include "engine/io/LittleEndian.h"
#include "engine/io/PjwHash.h"

namespace {

// Read as little-endian numbers, so in the file each signature starts with the bytes 50 4B, "PK".
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr int32_t kEndRecordSize = 22;
constexpr uint32_t kCentralHeaderSize = 46;
constexpr uint32_t kLocalHeaderSize = 30;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;

// Central header fields the archive uses.
uint16_t CentralNameLength(const uint8_t* header) { return LoadLe16(header + 28); }
uint32_t CentralSize(const uint8_t* header) { return LoadLe32(header + 24); }
// Bytes 42 to 45 are the last of the 46-byte header, so a header that ReadDirectory has accepted
// covers the reads of all these accessors; they check no bounds themselves.
uint32_t CentralLocalOffset(const uint8_t* header) { return LoadLe32(header + 42); }
uint16_t CentralMethod(const uint8_t* header) { return LoadLe16(header + 10); }
uint32_t CentralPackedSize(const uint8_t* header) { return LoadLe32(header + 20); }

// Deflate gives at most 258 bytes for two bits of input (a length code and a
// distance code of one bit each), so no member inflates beyond this many
// times its packed size.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Everything up to and with the last backslash; the first character always stays.
String FolderOf(const String& path) {
  // For "data\maps.pak" the scan stops behind the backslash and gives "data\".
  const char* text = path.CStr();
  int end = path.Length();
  while (end > 1 && text[end - 1] != '\\') --end;
  return String(std::string(text, static_cast<size_t>(end)).c_str());
}

}  // namespace

PakArchive::PakArchive(AppServices* app) : app_(app) {}

PakArchive::~PakArchive() { Close(); }

// The records in names_ and the pointers in entries_ point into directory_, so they must go
// whenever the block goes. folder_ is left alone, so GetDirectory still answers after a close or a
// failed open.
void PakArchive::Reset() {
  delete[] directory_;
  directory_ = nullptr;
  delete[] entries_;
  entries_ = nullptr;
  names_.Empty();
  delete file_;
  file_ = nullptr;
  entryCount_ = 0;
  dataLimit_ = 0;
}

PakResult PakArchive::Close() {
  // The answer has to be taken before Reset sets the count to 0.
  PakResult result = entryCount_ > 0 ? kPakDone : kPakBadData;
  Reset();
  return result;
}

PakResult PakArchive::Open(const String& path) {
  // The result is ignored on purpose: closing an archive that was not open gives kPakBadData,
  // which says nothing about this open.
  Close();
  folder_ = path;
  if (path.IsEmpty()) return kPakOpenFailed;
  folder_ = FolderOf(path);
  DiskFile* disk = app_ ? app_->NewDiskFile() : new (std::nothrow) DiskFile;
  if (!disk) return kPakOutOfMemory;
  if (!disk->Open(app_, path, kFileRead)) {
    // file_ does not hold the disk file yet, so Reset would not free it; from the assignment below
    // on, Reset does.
    delete disk;
    return kPakOpenFailed;
  }
  file_ = disk;
  PakResult result = ReadDirectory();
  if (result != kPakDone) Reset();
  return result;
}

PakResult PakArchive::OpenFromFile(File* file, const String& path) {
  Close();
  folder_ = path.IsEmpty() ? String() : FolderOf(path);
  if (!file) return kPakNullPointer;
  // Stored before the checks so that Reset deletes the file on the failing paths as well, which
  // keeps the promise to take ownership.
  file_ = file;
  if (!file->IsOpen()) {
    Reset();
    return kPakOpenFailed;
  }
  PakResult result = ReadDirectory();
  if (result != kPakDone) Reset();
  return result;
}

// Needs file_ to be open. Failing paths return with tables half built and leave the cleaning up to
// the caller, which must call Reset on any result but kPakDone.
PakResult PakArchive::ReadDirectory() {
  // The end record must be the file's last 22 bytes: no archive comment.
  int32_t fileSize = file_->GetSize();
  if (fileSize < kEndRecordSize) return kPakOpenFailed;
  if (!file_->Seek(fileSize - kEndRecordSize, kSeekBegin)) return kPakOpenFailed;
  const int32_t endPosition = file_->Tell();
  uint8_t record[kEndRecordSize] = {};
  if (file_->Read(record, kEndRecordSize) != kEndRecordSize) return kPakOpenFailed;
  LeReader end(record, sizeof record);
  uint32_t signature = end.U32();
  end.Skip(4);
  const uint16_t count = end.U16();
  end.Skip(2);
  const uint32_t directorySize = end.U32();
  if (signature != kEndSignature) return kPakOpenFailed;

  // The directory is taken to end where the end record begins.
  if (endPosition < 0 || directorySize > static_cast<uint32_t>(endPosition)) return kPakOpenFailed;
  // The offset stored in the end record is not read; the start is worked out backwards. In a file
  // of 1000 bytes the end record begins at 978, and a directory of 100 bytes then puts dataLimit_
  // at 878.
  dataLimit_ = static_cast<uint32_t>(endPosition) - directorySize;
  if (!file_->Seek(static_cast<int32_t>(dataLimit_), kSeekBegin)) return kPakOpenFailed;

  directory_ = new (std::nothrow) uint8_t[directorySize == 0 ? 1 : directorySize];
  entries_ = new (std::nothrow) const uint8_t*[count == 0 ? 1 : count];
  if (!directory_ || !entries_) return kPakOutOfMemory;
  std::memset(directory_, 0, directorySize);
  if (directorySize > 0 &&
      file_->Read(directory_, static_cast<int32_t>(directorySize)) !=
          static_cast<int32_t>(directorySize)) {
    return kPakBadData;
  }

  size_t at = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // at never passes directorySize, because next is checked below before it becomes at; the
    // unsigned subtraction therefore cannot wrap.
    if (directorySize - at < kCentralHeaderSize) return kPakBadData;
    uint8_t* header = directory_ + at;
    if (LoadLe32(header) != kCentralSignature) return kPakBadData;
    const uint32_t nameLength = CentralNameLength(header);
    const uint32_t extraLength = LoadLe16(header + 30);
    const uint32_t commentLength = LoadLe16(header + 32);
    const size_t next = at + kCentralHeaderSize + nameLength + extraLength + commentLength;
    if (next > directorySize) return kPakBadData;
    // Implausible offsets and sizes fail their own member, not the archive.
    char* name = reinterpret_cast<char*>(header + kCentralHeaderSize);
    // Changed in place, before hashing, because the name records and GetEntryName both read from
    // this block and Find compares with backslash names.
    for (uint32_t k = 0; k < nameLength; ++k) {
      if (name[k] == '/') name[k] = '\\';
    }
    entries_[i] = header;
    at = next;
  }

  // Set only after the whole walk has passed. A count of 0 still opens with kPakDone, but later
  // queries answer kPakNoEntries or kPakNoCount.
  entryCount_ = count;
  // With the step equal to the count, a fresh list gets its storage in one allocation instead of
  // growing piece by piece.
  names_.SetGrowthStep(count);
  for (uint32_t i = 0; i < count; ++i) {
    PakEntry entry;
    entry.name = reinterpret_cast<const char*>(entries_[i] + kCentralHeaderSize);
    entry.length = CentralNameLength(entries_[i]);
    entry.hash = PjwHash(entry.name, entry.length);
    if (!names_.Append(entry)) return kPakOutOfMemory;
  }
  return kPakDone;
}

PakResult PakArchive::CheckIndex(int32_t index) const {
  // Tested first, so an archive without entries gives kPakNoEntries for any index, even a negative
  // one.
  if (entryCount_ <= 0) return kPakNoEntries;
  if (index < 0 || index >= entryCount_) return kPakBadIndex;
  return kPakDone;
}

// A linear scan that compares hash and length before the bytes, so memcmp runs on likely matches
// only. With duplicate names the first in directory order wins. *index is left unchanged unless
// the name is found.
PakResult PakArchive::Find(const char* name, int32_t* index) {
  if (!name || !index) return kPakNullPointer;
  if (entryCount_ <= 0) return kPakNoEntries;
  const size_t length = std::strlen(name);
  const int32_t hash = PjwHash(name, length);
  for (int32_t i = 0; i < names_.Count(); ++i) {
    const PakEntry& entry = names_[i];
    if (entry.hash == hash && entry.length == length &&
        std::memcmp(entry.name, name, length) == 0) {
      *index = i;
      return kPakDone;
    }
  }
  return kPakNotFound;
}

PakResult PakArchive::CheckMember(int32_t index) const {
  PakResult check = CheckIndex(index);
  if (check != kPakDone) return check;
  const uint8_t* central = entries_[index];
  const uint32_t localOffset = CentralLocalOffset(central);
  // The first test keeps the subtraction from wrapping when the directory starts within the first
  // 30 bytes.
  if (dataLimit_ < kLocalHeaderSize || localOffset > dataLimit_ - kLocalHeaderSize) {
    return kPakBadData;
  }
  // Callers allocate what a member claims before anything is read, so the
  // claim must be one the archive's bytes can give.
  const uint32_t packed = CentralPackedSize(central);
  // With dataLimit_ at 1000 and a local header at 900, at most 70 packed bytes fit. The check
  // above makes sure this difference is not negative.
  if (packed > dataLimit_ - kLocalHeaderSize - localOffset) return kPakBadData;
  const uint64_t size = CentralSize(central);
  // Sizes are handed out as int32_t, so larger ones are refused here and the cast in GetEntrySize
  // keeps its value.
  if (size > static_cast<uint64_t>(INT32_MAX)) return kPakBadData;
  // Ten packed bytes allow 10 bytes when stored and 10320 otherwise. The ratio is 64 bits wide, so
  // the product cannot overflow.
  const uint64_t limit =
      CentralMethod(central) == kMethodStored ? packed : packed * kMaxDeflateRatio;
  return size <= limit ? kPakDone : kPakBadData;
}

PakResult PakArchive::GetEntrySize(int32_t index, int32_t* size) {
  if (!size) return kPakNullPointer;
  PakResult check = CheckMember(index);
  if (check != kPakDone) return check;
  *size = static_cast<int32_t>(CentralSize(entries_[index]));
  return kPakDone;
}

PakResult PakArchive::GetEntryName(int32_t index, String* name) {
  if (!name) return kPakNullPointer;
  // Checks the index only, so members whose sizes or offsets are refused can still be listed by
  // name.
  PakResult check = CheckIndex(index);
  if (check != kPakDone) return check;
  const uint8_t* header = entries_[index];
  // The name in the block has no terminator, so it is copied by length first.
  std::string text(reinterpret_cast<const char*>(header + kCentralHeaderSize),
                   CentralNameLength(header));
  *name = String(text.c_str());
  return kPakDone;
}

PakResult PakArchive::GetCount(int32_t* count) {
  if (!count) return kPakNullPointer;
  if (entryCount_ <= 0) return kPakNoCount;
  *count = entryCount_;
  return kPakDone;
}

PakResult PakArchive::GetEntryDetails(int32_t index, PakEntryDetails* details) {
  if (!details) return kPakNullPointer;
  PakResult check = CheckIndex(index);
  if (check != kPakDone) return check;
  const uint8_t* central = entries_[index];
  details->method = CentralMethod(central);
  details->packedSize = CentralPackedSize(central);
  details->claimedSize = CentralSize(central);
  details->localOffset = CentralLocalOffset(central);
  return kPakDone;
}

String PakArchive::GetDirectory() { return folder_; }

// The caller's buffer must hold the size from the central header. The method and the packed length
// come from the local header instead, so they are checked again here. When this fails part way,
// the buffer may already hold some of the output.
PakResult PakArchive::Extract(int32_t index, void* buffer) {
  if (!buffer) return kPakNullPointer;
  PakResult check = CheckMember(index);
  if (check != kPakDone) return check;
  const uint8_t* central = entries_[index];
  const uint32_t localOffset = CentralLocalOffset(central);
  const uint32_t size = CentralSize(central);

  // CheckMember has shown that the offset lies below dataLimit_, which comes from an int32_t
  // position, so the cast keeps its value.
  if (!file_->Seek(static_cast<int32_t>(localOffset), kSeekBegin)) return kPakBadData;
  uint8_t local[kLocalHeaderSize] = {};
  if (file_->Read(local, kLocalHeaderSize) != static_cast<int32_t>(kLocalHeaderSize)) {
    return kPakBadData;
  }
  LeReader header(local, sizeof local);
  const uint32_t signature = header.U32();
  header.Skip(4);
  const uint16_t method = header.U16();
  header.Skip(8);
  const uint32_t compressedSize = header.U32();
  header.Skip(4);
  const uint32_t nameLength = header.U16();
  const uint32_t extraLength = header.U16();
  if (signature != kLocalSignature) return kPakBadData;
  if (method != kMethodStored && method != kMethodDeflated) return kPakBadMethod;

  // The member's data must lie wholly before the directory.
  const uint64_t dataStart = uint64_t{localOffset} + kLocalHeaderSize + nameLength + extraLength;
  // Summed in 64 bits so that large lengths cannot wrap past the limit. Passing it also bounds
  // what Inflate allocates by the size of the file.
  if (dataStart + compressedSize > dataLimit_) return kPakBadData;
  // The cursor stands right behind the 30-byte local header, so skipping the name and the extra
  // field lands on the member's data.
  if (!file_->Seek(static_cast<int32_t>(nameLength + extraLength), kSeekCurrent)) {
    return kPakBadData;
  }

  if (method == kMethodStored) {
    // The caller's buffer holds the directory's size and no more.
    if (compressedSize != size) return kPakBadData;
    if (size > 0 && file_->Read(buffer, static_cast<int32_t>(size)) != static_cast<int32_t>(size)) {
      return kPakBadData;
    }
    return kPakDone;
  }
  return Inflate(compressedSize, buffer, size);
}

// Expects the file's cursor at the first packed byte, where Extract leaves it. The packed data is
// read whole, so input and output are both complete for a single inflate call.
PakResult PakArchive::Inflate(uint32_t compressedSize, void* buffer, uint32_t size) {
  uint8_t* packed = new (std::nothrow) uint8_t[compressedSize == 0 ? 1 : compressedSize];
  if (!packed) return kPakOutOfMemory;
  std::memset(packed, 0, compressedSize == 0 ? 1 : compressedSize);
  if (compressedSize > 0 && file_->Read(packed, static_cast<int32_t>(compressedSize)) !=
                                static_cast<int32_t>(compressedSize)) {
    delete[] packed;
    return kPakBadData;
  }

  z_stream stream;
  // zlib reads the allocator fields during initialisation, and null there selects its own
  // allocator.
  std::memset(&stream, 0, sizeof stream);
  stream.next_in = packed;
  stream.avail_in = compressedSize;
  stream.next_out = static_cast<Bytef*>(buffer);
  // Caps the output at the caller's buffer, however much the stream would produce.
  stream.avail_out = size;
  PakResult result = kPakBadData;
  // Raw deflate data: the members carry no zlib header.
  if (inflateInit2(&stream, -15) == Z_OK) {
    // For a size of 100, a stream that ends after 80 bytes fails, while one that could give 120
    // stops at 100 with Z_BUF_ERROR and passes.
    int status = inflate(&stream, Z_FINISH);
    // Output full before the stream's end still counts; a member that does
    // not fill its full size does not.
    if ((status == Z_STREAM_END || status == Z_BUF_ERROR) && stream.total_out == size) {
      result = kPakDone;
    }
    inflateEnd(&stream);
  }
  delete[] packed;
  return result;
}

String ArchiveEntryName(PakArchive& archive, const String& name) {
  String folder = archive.GetDirectory();
  int cut = folder.Length();
  if (name.Length() <= cut) return String("no_file_found");
  return String(name.CStr() + cut);
}

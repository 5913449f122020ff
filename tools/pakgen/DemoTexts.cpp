// Text data of the demo archive: a configuration file in the engine's
// key/value form and a CSV text table, both with the quirks real files have
// (comments, CRLF and LF mixed, blanks, a last line without its line end).
#include <string>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> ReaderSettings() {
  return Bytes(
      "// Demo settings for the text reader\r\n"
      "\r\n"
      "   \t\r\n"
      "title = \"Brastle: demo\"   // shown nowhere\r\n"
      "speed=12\n"
      "  scale : 1.5\r\n"
      "// a whole-line comment\n"
      "colours = 255, 96,32\r\n"
      "time=12:30\r\n"
      "path = a/b\r\n"
      "/standalone\r\n"
      "offset = -0.25\r\n"
      "last = 7");
}

std::vector<uint8_t> TextTable() {
  return Bytes(
      "Key,English,Deutsch\r\n"
      "Hello,Hello,Hallo\r\n"
      "Quoted,\"  a, b  \",\"\"\"x\"\"\"\r\n"
      "Lines,one\\ntwo,eins\\tzwei\n"
      "Short,only english\r\n"
      "\r\n"
      "Bye,Goodbye,Auf Wiedersehen");
}

}  // namespace

void AddTextMembers(std::vector<DemoMember>& members) {
  members.push_back({"Settings\\ReaderDemo.txt", ZipWriter::kDeflated, ReaderSettings});
  members.push_back({"Settings\\Texts.csv", ZipWriter::kStored, TextTable});
}

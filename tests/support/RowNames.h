// Test names for table rows whose only label is the text they hold. gtest
// takes letters, digits and '_' in a name: the other characters are spelled
// out, so that "-1.5" is still recognisable as "Minus1Dot5".
#pragma once

#include <cstdint>
#include <string>

inline std::string SpellAsName(const std::string& text) {
  if (text.empty()) return "Empty";
  std::string name;
  bool word = false;  // the last part was a spelled character
  auto spell = [&](const char* part) {
    if (!name.empty() && !word) name += '_';
    name += part;
    word = true;
  };
  for (char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      if (word) name += '_';
      name += c;
      word = false;
      continue;
    }
    switch (c) {
      case ' ': spell("Sp"); break;
      case '\t': spell("Tab"); break;
      case '\r': spell("CR"); break;
      case '\n': spell("LF"); break;
      case '-': spell("Minus"); break;
      case '.': spell("Dot"); break;
      case ',': spell("Comma"); break;
      case ':': spell("Colon"); break;
      case '=': spell("Eq"); break;
      case '"': spell("Quote"); break;
      case '/': spell("Slash"); break;
      case '\\': spell("Backslash"); break;
      case '_': spell("Underscore"); break;
      case '<': spell("Lt"); break;
      case '>': spell("Gt"); break;
      case '*': spell("Star"); break;
      case '#': spell("Hash"); break;
      default: {
        static const char kHex[] = "0123456789ABCDEF";
        const auto byte = static_cast<uint8_t>(c);
        const char hex[] = {'X', kHex[byte >> 4], kHex[byte & 15], '\0'};
        spell(hex);
      }
    }
  }
  return name;
}

// A number in a name: "Minus5", "12".
inline std::string NumberAsName(long long value) {
  return value < 0 ? "Minus" + std::to_string(-(value + 1) + 1ULL) : std::to_string(value);
}

// A row described in words as a name: "huge frame count, alpha only" gives
// "HugeFrameCountAlphaOnly".
inline std::string WordsAsName(const std::string& words) {
  std::string name;
  bool start = true;
  for (char c : words) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) {
      start = true;
      continue;
    }
    name += start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    start = false;
  }
  return name.empty() ? "Empty" : name;
}

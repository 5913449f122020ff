/*
 * Breaks a text into lines in one pass: characters gather in a word, and at a blank or a break the
 * word joins the current line or starts the next one.
 */
#include "game/battlefield/BannerWrap.h"

#include <algorithm>
#include <string>

namespace {

int Width(const TextMeasure& measure, const std::string& text) {
  return measure ? measure(text.c_str()) : 0;
}

}  // namespace

std::vector<String> WrapBannerText(const TextMeasure& measure, const char* text, int width) {
  std::vector<String> lines;
  if (!text) return lines;
  int blank = std::clamp(Width(measure, " "), 0, 10);
  int limit = width - 20;
  std::string line, word;
  bool open = false;  // the line holds something the text has not closed yet
  auto close = [&](const std::string& what) {
    lines.push_back(String(what.c_str()));
    open = false;
  };
  for (const char* c = text;; ++c) {
    bool end = *c == 0;
    bool hard = end || *c == '\\' || *c == '\n';
    if (!hard && *c != ' ' && *c != '\r') {
      word += *c;
      continue;
    }
    // A carriage return leaves the word open, so a pair of \r and \n ends only one line.
    if (*c == '\r') continue;
    // The sum must stay below the limit, so an exact fit wraps. A word too wide for any line is
    // not split but gets a line of its own.
    if (Width(measure, line) + Width(measure, word) + blank < limit) {
      line += " " + word;
      open = true;
      if (hard) {
        close(line);
        line.clear();
      }
    } else {
      if (open) close(line);
      line = word;
      open = true;
      if (hard) {
        close(line);
        line.clear();
      }
    }
    word.clear();
    if (end) break;
  }
  if (open) close(line);
  return lines;
}

/*
 * Breaks a text into lines by measured word widths, stores them and draws them one row apart.
 * SetText gathers characters into words and words into a line, then passes each finished line to
 * AddLine, whose String the list owns once appended. Wrapping and drawing share only that list:
 * the width given to SetText is not remembered, so Draw aligns within boxWidth, which the caller
 * sets separately. SetText appends, so replacing a text needs Clear first.
 */
#include "engine/graphics/TextBlock.h"

#include <new>
#include <string>

#include "engine/graphics/BitmapFont.h"

namespace {

// What ends a word, and whether it also ends the line.
enum class Separator { None, Space, LineBreak, End };

// Without a font every text measures 0, so for a width above 0 only line breaks split the text.
int WidthOf(const BitmapFont* font, const std::string& text) {
  return font ? font->TextWidth(text.c_str()) : 0;
}

}  // namespace

TextBlock::TextBlock() = default;

TextBlock::~TextBlock() { lines.DeleteAll(); }

bool TextBlock::AddLine(const char* text) {
  if (!text) return false;
  String* line = new (std::nothrow) String(text);
  if (!line) return false;
  // A text that should hold bytes but came out empty ran out of memory.
  if (text[0] != '\0' && line->IsEmpty()) {
    delete line;
    return false;
  }
  if (!lines.Append(line)) {
    delete line;
    return false;
  }
  return true;
}

void TextBlock::Clear() { lines.DeleteAll(); }

const String& TextBlock::Line(int i) const {
  static const String kEmptyLine;
  const String* line = lines.Get(i);
  return line ? *line : kEmptyLine;
}

bool TextBlock::SetText(int width, const BitmapFont* font, const char* text) {
  if (!text) return false;
  std::string copy;
  for (const char* p = text; *p; ++p) {
    if (*p != '\r') copy += *p;
  }
  int space = font ? font->TextWidth(" ") : 0;
  if (space < 0) space = 0;
  if (space > 10) space = 10;

  std::string line, word;
  size_t length = copy.size();
  // One step past the end supplies a final 0 that closes the last word, so an empty text still
  // stores one empty line.
  for (size_t k = 0; k <= length; ++k) {
    char ch = k < length ? copy[k] : '\0';
    Separator sep = Separator::None;
    if (ch == ' ') {
      sep = Separator::Space;
    } else if (ch == '\n') {
      sep = Separator::LineBreak;
    } else if (ch == '\0') {
      sep = Separator::End;
    } else if (ch == '\\' && k + 1 < length && copy[k + 1] == 'n') {
      sep = Separator::LineBreak;
      ++k;
    }
    if (sep == Separator::None) {
      word += ch;
      continue;
    }
    // Widths are summed wide: a hostile font's widths cannot overflow here.
    long long fit = static_cast<long long>(WidthOf(font, line)) + WidthOf(font, word) + space;
    if (fit < width) {
      line = line.empty() ? word : line + " " + word;
      word.clear();
      if (sep != Separator::Space) {
        if (!AddLine(line.c_str())) return false;
        line.clear();
      }
    } else {
      if (!line.empty() && !AddLine(line.c_str())) return false;
      if (sep == Separator::LineBreak) {
        if (!AddLine(word.c_str())) return false;
        line.clear();
      } else {
        line = word;
      }
      if (sep == Separator::End && !AddLine(line.c_str())) return false;
      word.clear();
    }
  }
  return true;
}

int TextBlock::Height(const BitmapFont* font, int spacing) const {
  if (lines.Count() == 0 || !font) return 0;
  // Spacing counts after the last line too: 3 lines of height 10 with spacing 2 give 36.
  return lines.Count() * (spacing + font->LineHeight());
}

void TextBlock::Draw(Surface* surface, int x, int y, const BitmapFont* font, int r, int g, int b,
                     int effect, int alpha, int spacing, const Rect* clip) const {
  if (lines.Count() == 0 || !font) return;
  if (alignment < AlignLeft || alignment > AlignRight) return;
  int step = spacing + font->LineHeight();
  for (int i = 0; i < lines.Count(); ++i) {
    const char* text = Line(i).CStr();
    if (!text) continue;
    int lineX = x;
    if (alignment == AlignCentre) {
      // A text wider than the box starts left of x: box 100 and text 140 give x + 50 - 70 = x -
      // 20.
      lineX = x + (boxWidth >> 1) - (font->TextWidth(text) >> 1);
    } else if (alignment == AlignRight) {
      lineX = x + boxWidth - font->TextWidth(text);
    }
    font->DrawText(surface, lineX, y + i * step, text, r, g, b, effect, alpha, clip);
  }
}

// A text broken into lines that fit a pixel width in one font, drawn left,
// centred or right within boxWidth. Lines hold no line breaks; a line may
// end with a space.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/PtrArray.h"
#include "engine/base/String.h"

class BitmapFont;
class Surface;

enum TextAlignment : int {
  AlignLeft = 0,
  AlignCentre = 1,
  AlignRight = 2,
};

class TextBlock {
 public:
  TextBlock();
  virtual ~TextBlock();

  TextBlock(const TextBlock&) = delete;
  TextBlock& operator=(const TextBlock&) = delete;

  // Wraps the text to width in the font and appends its lines; the lines
  // already held stay. Carriage returns are dropped; a space, a newline and
  // the two characters backslash and "n" separate words, the last two also
  // end a line. A word wider than width is a line of its own, never cut.
  // False for a null text or a line that cannot be stored (the lines stored
  // before it stay).
  bool SetText(int width, const BitmapFont* font, const char* text);
  bool AddLine(const char* text);
  void Clear();

  int LineCount() const { return lines.Count(); }
  // An empty line outside 0..LineCount()-1.
  const String& Line(int i) const;
  // Lines x (spacing + the font's line height); 0 without lines.
  int Height(const BitmapFont* font, int spacing) const;
  void Draw(Surface* surface, int x, int y, const BitmapFont* font, int r, int g, int b,
            int effect, int alpha, int spacing, const Rect* clip) const;

  int alignment = AlignCentre;
  int boxWidth = 100;

 private:
  OwningPtrArray<String> lines{5};
};

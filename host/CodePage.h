// The device's narrow code page, Windows-1252, one character at a time. The
// engine's texts are bytes in it; both the engine and the back ends convert.
#pragma once

namespace host {

// The five unassigned bytes map to the C1 control of the same number, as the
// system's own conversion does.
char16_t UnicodeFromCp1252(unsigned char byte);
// -1 when the character has no byte in the code page.
int Cp1252FromUnicode(char32_t c);

}  // namespace host

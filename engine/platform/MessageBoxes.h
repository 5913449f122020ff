// Topmost message boxes on the main window. The frame timer is stopped while a
// box is open, so no frame runs behind it.
#pragma once

void ShowMessage(const char16_t* text);
void ShowMessageWithCaption(const char* caption, const char* text);
void ShowText(const char* text);
void ShowNumber(int value);
void ShowLastError();

// Makes failed engine allocations report through ShowText.
void InstallAllocFailureBox();

// A message box for the user from the libraries beneath the platform layer.
// The platform installs its own box at start (it holds the frame timer while
// the box is open); until then the host shows the text directly.
#pragma once

using UserMessageShower = void (*)(const char16_t* text);
void SetUserMessageShower(UserMessageShower shower);

void ShowUserMessage(const char16_t* text);

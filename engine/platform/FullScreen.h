// Full-screen switching of the main window and input capture around
// activation changes.
#pragma once

void HideInputPanel();
void EnterFullScreen();
void LeaveFullScreen();
void OnActivate();
void OnDeactivate();

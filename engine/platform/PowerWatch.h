// Suspend and resume detection on a thread of its own. The watcher hands the
// result to the main thread through the atomics of PowerState.
#pragma once

void StartPowerWatch();
void StopPowerWatch();
bool IsPowerWatchRunning();

// Frames reach the screen only through window repaints until the user's next
// key or tap after a resume.
void BeginGdiRepaint();
void EndGdiRepaint();

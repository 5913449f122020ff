// The device's key-click sound: switched off while the program runs and put
// back as it was at exit (and before the phone application gets the Talk key).
#pragma once

void QueryKeyClick();
void DisableKeyClick();
void RestoreKeyClick();
void LeaveForPhone();

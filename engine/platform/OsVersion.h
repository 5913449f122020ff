// Operating-system version tests that pick optional platform services.
#pragma once

bool IsOsAfter420();
// Picks the power-notification watcher over the sleep-measuring one.
bool IsOs420OrLater();
// Enables all-keys capture and the orientation calls. Major at least 5 and
// minor at least 2, exactly as the device tests it.
bool IsOs52OrLater();

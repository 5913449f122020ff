// Device-model tests on the system's OEM information text.
#pragma once

// Whether the device's OEM information contains name ("MotoQ", "SGH-i900").
bool OemInfoContains(const char* name);

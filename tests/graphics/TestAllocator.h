// Making an engine allocation fail on purpose, and checking that nothing leaks.
#pragma once

// The n-th allocation from now (1 = the next one) fails; 0 disarms.
void FailAllocationNumber(int n);
// Blocks handed out and not yet freed.
long OutstandingAllocations();

#include "tools/pakgen/DemoContent.h"

void AddTextMembers(std::vector<DemoMember>& members) { (void)members; }

#include "tools/pakgen/DemoContent.h"

void AddFontMembers(std::vector<DemoMember>& members) { (void)members; }

#include "tools/pakgen/DemoContent.h"

void AddSpriteMembers(std::vector<DemoMember>& members) { (void)members; }

#include "tools/pakgen/DemoContent.h"

void AddSoundMembers(std::vector<DemoMember>& members) { (void)members; }

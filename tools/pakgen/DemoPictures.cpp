#include "tools/pakgen/DemoContent.h"

void AddPictureMembers(std::vector<DemoMember>& members) { (void)members; }

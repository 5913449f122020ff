#include "tools/pakgen/DemoContent.h"

void AddMeshMembers(std::vector<DemoMember>& members) { (void)members; }

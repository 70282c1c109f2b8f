#include "tools/demolog/DemoLog.h"

namespace demolog {

std::vector<FamilyEntry>& families()
{
    static std::vector<FamilyEntry> all;
    return all;
}

Registration::Registration(const char* name, Family family)
{
    families().push_back({ name, family });
}

} // namespace demolog

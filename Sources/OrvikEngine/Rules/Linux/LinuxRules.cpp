#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik::LinuxRules
{

const std::vector<PathRule> &all()
{
    static const std::vector<PathRule> rules;
    return rules;
}

} // namespace orvik::LinuxRules

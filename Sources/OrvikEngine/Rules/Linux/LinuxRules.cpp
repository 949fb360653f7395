#include "OrvikEngine/Rules/Linux/LinuxRuleSets.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik::LinuxRules
{

// The system set first: nothing else lies below its folders, and snapshot folders hold copies of
// everything else. The virtual-machine set stands before the developer set, so that Docker
// Desktop's disk is recognised before the rest of ~/.docker. The language version managers keep
// their folders apart from every other rule's.
const std::vector<PathRule> &all()
{
    static const std::vector<PathRule> rules = [] {
        std::vector<PathRule> concatenated;
        for (const auto *set : {&LinuxSystemRules::all(),
                 &LinuxVirtualMachineRules::all(),
                 &LinuxVersionManagerRules::all(),
                 &LinuxDeveloperRules::all(),
                 &LinuxAppRules::all()}) {
            concatenated.insert(concatenated.end(), set->begin(), set->end());
        }
        return concatenated;
    }();
    return rules;
}

} // namespace orvik::LinuxRules

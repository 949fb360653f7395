/*
 * Supplies five rules for virtual machines: four recognise a product's folder under the user's
 * home, and the last recognises disk images by file extension. Each starts as a plain rule from
 * literalRule. Those for Parallels, VMware and VirtualBox then pass through reviewedAs, which
 * attaches a review made from the shared recipes. The list is built once, on the first call of
 * all(), and handed out by constant reference.
 */
#include "OrvikEngine/Rules/RuleIds.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik::VirtualMachineRules
{

using RuleSetSupport::literalRule;
using RuleSetSupport::reviewedAs;

// Virtual machines and virtual disk images.
const std::vector<PathRule> &all()
{
    // The inner literalRule call has to come first, because reviewedAs gives the finished rule to
    // ReviewRecipes::ruleReview and stores the result in its review field. The three wrapped rules
    // ask for the byCategory recipe with folder naming and leave the command at its empty default.
    // The UTM and disk-image rules are not wrapped, so their review stays null. The disk-image
    // rule also leaves out the owner, which optionalText turns into std::nullopt.
    static const std::vector<PathRule> rules = {
        reviewedAs(literalRule({
                       .id = RuleIds::kVirtualizationParallels,
                       .matcher = RuleMatcher::homePrefix("Parallels"),
                       .category = StorageCategory::virtualMachines,
                       .displayName = "Parallels Virtual Machines",
                       .owner = "Parallels Desktop",
                       .risk = RiskLevel::review,
                       .confidence = Confidence::high,
                       .explanation = "Virtual computers and disk images created by Parallels Desktop.",
                       .whyLarge = "A virtual machine contains an entire operating system, applications, snapshots, "
                                   "and personal data.",
                   }),
            {ReviewRecipes::RuleRecipe::byCategory},
            ItemNaming::folder),
        reviewedAs(literalRule({
                       .id = RuleIds::kVirtualizationVmware,
                       .matcher = RuleMatcher::homePrefix("Virtual Machines.localized"),
                       .category = StorageCategory::virtualMachines,
                       .displayName = "VMware Virtual Machines",
                       .owner = "VMware Fusion",
                       .risk = RiskLevel::review,
                       .confidence = Confidence::high,
                       .explanation = "Virtual computers and disk images created by VMware Fusion.",
                       .whyLarge = "Each machine stores a complete guest operating system and may include snapshots.",
                   }),
            {ReviewRecipes::RuleRecipe::byCategory},
            ItemNaming::folder),
        literalRule({
            .id = RuleIds::kVirtualizationUtm,
            .matcher = RuleMatcher::homePrefix("Library/Containers/com.utmapp.UTM"),
            .category = StorageCategory::virtualMachines,
            .displayName = "UTM Virtual Machines",
            .owner = "UTM",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Virtual machine disks and support data created by UTM.",
            .whyLarge = "Guest operating systems and virtual disks can consume tens or hundreds of gigabytes.",
        }),
        reviewedAs(literalRule({
                       .id = RuleIds::kVirtualizationVirtualbox,
                       .matcher = RuleMatcher::homePrefix("VirtualBox VMs"),
                       .category = StorageCategory::virtualMachines,
                       .displayName = "VirtualBox Machines",
                       .owner = "VirtualBox",
                       .risk = RiskLevel::review,
                       .confidence = Confidence::high,
                       .explanation = "Virtual computers and disk images created by VirtualBox.",
                       .whyLarge = "Each virtual disk contains a complete guest operating system and its data.",
                   }),
            {ReviewRecipes::RuleRecipe::byCategory},
            ItemNaming::folder),
        literalRule({
            .id = RuleIds::kVirtualizationDiskImages,
            .matcher = RuleMatcher::fileExtensions({"vmdk", "vdi", "qcow2", "pvm"}),
            .category = StorageCategory::virtualMachines,
            .displayName = "Virtual Disk Images",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Disk-image files used by virtual-machine software.",
            .whyLarge = "Virtual disks represent entire computer drives and can grow very large.",
        }),
    };
    // The extension rule stands last so that the folder rules are tried before it: a .vdi file
    // below VirtualBox VMs meets the VirtualBox rule, with its owner and review, ahead of the
    // general one. Placed first, the extension rule would take such files away from their product.
    return rules;
}

} // namespace orvik::VirtualMachineRules

#include "OrvikEngine/DocumentationSites.h"
#include "OrvikEngine/Rules/Linux/LinuxRuleIds.h"
#include "OrvikEngine/Rules/Linux/LinuxRuleSets.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik::LinuxVirtualMachineRules
{
namespace
{

using RuleSetSupport::literalRule;

constexpr std::string_view kWholeComputerWhyLarge =
    "Each disk holds a complete operating system with its apps and files, and grows as the guest uses it.";
constexpr std::string_view kGuestConsequence =
    "The virtual machine that uses the disk loses its operating system and every file in it.";
constexpr std::string_view kGuestRecovery =
    "Only a backup of the disk brings it back; reinstalling gives an empty machine.";
constexpr std::string_view kShutDownBeforeCopying = "Shut a machine down before copying its disk as a backup.";
constexpr std::string_view kSessionMachinesCommand = "virsh -c qemu:///session list --all";
constexpr std::string_view kVirshManualPage = "/bookworm/libvirt-clients/virsh.1.en.html";

} // namespace

// Virtual machines and their disks. Docker Desktop's disk stands here, before the developer set's
// rule for the rest of ~/.docker.
const std::vector<PathRule> &all()
{
    static const std::vector<PathRule> rules = {
        literalRule(
            {
                .id = LinuxRuleIds::kDockerDesktopDisk,
                .matcher = RuleMatcher::homePrefix(".docker/desktop/vms"),
                .category = StorageCategory::virtualMachines,
                .displayName = "Docker Desktop Virtual Disk",
                .owner = "Docker Desktop",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "The virtual disk of the machine Docker Desktop runs, holding all its images, "
                               "containers and volumes.",
                .whyLarge = "The disk grows as you pull images and keep data in containers. Many tools show its "
                            "maximum size rather than the space it really takes.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "Every Docker Desktop image, container and volume is lost, including databases and "
                               "other data kept in volumes.",
                .recovery = "Images can be pulled or built again. Volume data comes back only from your own backups "
                            "or exports.",
                .nextStep = "Open Docker Desktop → Settings → Resources → Advanced to see the disk’s real size and "
                            "location, and free space inside it with Docker’s own commands.",
                .fallbackTitle = "Making room safely",
                .fallbackSteps = {"docker system prune removes stopped containers, unused networks, dangling images "
                                  "and build cache. It keeps volumes unless you add --volumes.",
                    "Do not move or delete the disk file yourself; change its location in Docker Desktop’s settings.",
                    "Lowering the maximum disk size in the settings deletes the disk and everything in it."},
                .command = "docker system df",
                .sourceHost = DocumentationSites::kDocker,
                .sourcePath = "/desktop/troubleshoot-and-support/faqs/linuxfaqs/",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kLibvirtSystemImages,
                .matcher = RuleMatcher::absolutePrefix("/var/lib/libvirt/images"),
                .category = StorageCategory::virtualMachines,
                .displayName = "Virtual Machine Disks (libvirt)",
                .owner = "libvirt",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Disks of the virtual machines that libvirt runs for the whole system, such as those "
                               "made in Virtual Machine Manager.",
                .whyLarge = kWholeComputerWhyLarge,
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = kGuestConsequence,
                .recovery = kGuestRecovery,
                .nextStep = "Normal users cannot list this folder. Run the command to see each disk and the space it "
                            "takes; it works for members of the libvirt group or with administrator rights.",
                .fallbackTitle = "Removing a virtual machine",
                .fallbackSteps = {"Delete a machine you no longer need in Virtual Machine Manager and remove its "
                                  "storage there, so libvirt’s records stay correct.",
                    "If there is no storage pool called default, virsh -c qemu:///system pool-list --all shows the "
                    "pools there are.",
                    kShutDownBeforeCopying},
                .command = "virsh -c qemu:///system vol-list --pool default --details",
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = kVirshManualPage,
                .naming = ItemNaming::folder,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kLibvirtUserImages,
                .matcher = RuleMatcher::homePrefix(".local/share/libvirt/images"),
                .category = StorageCategory::virtualMachines,
                .displayName = "Your Virtual Machine Disks (libvirt)",
                .owner = "libvirt",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Disks of virtual machines that libvirt runs under your own account.",
                .whyLarge = kWholeComputerWhyLarge,
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = kGuestConsequence,
                .recovery = kGuestRecovery,
                .nextStep = "Run the command to list your machines, then delete ones you no longer need, with their "
                            "storage, in the app that made them.",
                .fallbackTitle = "Before removing a disk",
                .fallbackSteps = {"Match the disk’s name to a machine first; a disk no machine lists may still hold "
                                  "the only copy of its files.",
                    kShutDownBeforeCopying},
                .command = kSessionMachinesCommand,
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = kVirshManualPage,
                .naming = ItemNaming::folder,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kGnomeBoxes,
                .matcher = RuleMatcher::homePrefix(".local/share/gnome-boxes"),
                .category = StorageCategory::virtualMachines,
                .displayName = "GNOME Boxes Virtual Machines",
                .owner = "GNOME Boxes",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Disks and other files of the virtual machines you created in GNOME Boxes.",
                .whyLarge = kWholeComputerWhyLarge,
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = kGuestConsequence,
                .recovery = kGuestRecovery,
                .nextStep = "Delete boxes you no longer need from within GNOME Boxes rather than removing files here. "
                            "The command lists the machines Boxes keeps for you.",
                .fallbackTitle = "Before removing a box",
                .fallbackSteps = {"Copy any files you still need out of the machine first.", kShutDownBeforeCopying},
                .command = kSessionMachinesCommand,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kVirtualBox,
                .matcher = RuleMatcher::homePrefix("VirtualBox VMs"),
                .category = StorageCategory::virtualMachines,
                .displayName = "VirtualBox Machines",
                .owner = "VirtualBox",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Virtual computers created by VirtualBox, one folder per machine with its disks, "
                               "snapshots and settings.",
                .whyLarge = "Each machine stores a complete guest operating system, and snapshots keep more copies of "
                            "changed data.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = kGuestConsequence,
                .recovery = kGuestRecovery,
                .nextStep = "Remove machines in VirtualBox Manager and choose to delete all files, so VirtualBox’s "
                            "list stays correct. The command lists the machines VirtualBox knows.",
                .fallbackTitle = "A folder VirtualBox does not list?",
                .fallbackSteps = {"It may belong to a machine removed from the list but kept on disk. Check its disks "
                                  "before deleting the folder; they may hold the only copy of its files.",
                    kShutDownBeforeCopying},
                .command = "VBoxManage list vms",
                .naming = ItemNaming::folder,
            }),
    };
    return rules;
}

} // namespace orvik::LinuxVirtualMachineRules

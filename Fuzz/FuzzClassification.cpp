// The classification engine on arbitrary path bytes. The first byte chooses the scan root the
// entry lies under (or none: the raw bytes are the whole path) and the entry's kind; the rest are
// path bytes. Whatever they are, classify never crashes, gives the same answer twice, and always
// carries guidance, a review path and a next step equal to the guidance's.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "OrvikDomain/StorageObservation.h"
#include "OrvikEngine/ClassificationEngine.h"

namespace
{

constexpr std::string_view kHome = "/Users/fuzz";

// The scan roots of a check, and two places no root names.
constexpr std::array<std::string_view, 16> kRoots = {"/Users/fuzz/Library",
    "/Library",
    "/private/var",
    "/opt/homebrew",
    "/usr/local/Homebrew",
    "/Users/fuzz/.gradle",
    "/Users/fuzz/.android",
    "/Users/fuzz/.docker",
    "/Users/fuzz/.npm",
    "/Users/fuzz/.vscode",
    "/Users/fuzz/Parallels",
    "/Users/fuzz/Virtual Machines.localized",
    "/Users/fuzz/VirtualBox VMs",
    "/Users/fuzz",
    "/",
    ""};

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

const orvik::ClassificationEngine &engine()
{
    static const orvik::ClassificationEngine instance = [] {
        orvik::ClassificationEngine::AppIdentities apps;
        apps.emplace("com.example.editor", orvik::AppIdentity{"com.example.editor", "Editor", "Example"});
        apps.emplace("com.apple.dt.xcode", orvik::AppIdentity{"com.apple.dt.Xcode", "Xcode", "Apple"});
        apps.emplace("Com.Example.Mixed", orvik::AppIdentity{"Com.Example.Mixed", "Mixed", std::nullopt});
        return orvik::ClassificationEngine(orvik::CatalogProfile::of(orvik::Profile::macOS), kHome, apps);
    }();
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string_view root = kRoots[data[0] % kRoots.size()];
    const auto kind = orvik::kAllStorageEntryKinds[(data[0] / kRoots.size()) % orvik::kAllStorageEntryKinds.size()];
    const std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);

    std::string path;
    if (root.empty()) {
        path.append(rest);
    } else {
        path.append(root).push_back('/');
        path.append(rest);
    }
    const orvik::StorageObservation observation(path,
        std::string(root),
        static_cast<std::int64_t>(size) * 4096,
        static_cast<std::int64_t>(size) * 4096,
        kind,
        std::nullopt,
        std::string("fuzz-volume"),
        std::nullopt);

    const orvik::Classification first = engine().classify(observation);
    const orvik::Classification second = engine().classify(observation);
    check(first == second);
    check(first.guidance.has_value());
    check(first.reviewPath.has_value());
    check(first.nextStep == first.guidance->nextStep);
    check(!first.ruleID.empty());
    return 0;
}

#include "OrvikInfrastructure/AppleMetadata/SimulatorMetadataReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "OrvikApplication/Text/UnicodeText.h"
#include "OrvikApplication/Text/Uuid.h"
#include "OrvikDomain/LexicalPath.h"
#include "OrvikInfrastructure/Posix/ObservedFileAccess.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "OrvikInfrastructure/PropertyList/PropertyListReader.h"

#include <utf8proc.h>

namespace orvik
{

namespace
{

constexpr std::array<std::string_view, 2> kDeviceParents{
    "/Library/Developer/CoreSimulator/Devices", "/Library/Developer/XCTestDevices"};
constexpr std::int64_t kMaximumDescriptionSize = 65536;
constexpr std::size_t kNameLimit = 120;
constexpr std::size_t kRuntimeLimit = 200;
constexpr std::string_view kUdidKey = "UDID";
constexpr std::string_view kNameKey = "name";
constexpr std::string_view kRuntimeKey = "runtime";
constexpr std::array kKeys{kUdidKey, kNameKey, kRuntimeKey};

std::optional<std::string> optionalValue(PropertyListReader::TextValues &values, std::string_view key)
{
    const auto found = values.find(key);
    if (found == values.end()) {
        return std::nullopt;
    }
    return std::move(found->second);
}

} // namespace

SimulatorMetadataReader::SimulatorMetadataReader(std::string_view home)
    : m_homePath(LexicalPath::normalize(home))
{
}

std::optional<SimulatorMetadata> SimulatorMetadataReader::read(const ObservedLocation &location) const
{
    const std::string_view path = location.path;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || m_homePath.empty()) {
        return std::nullopt;
    }
    const std::string_view parent = path.substr(0, slash);
    const bool knownParent =
        std::any_of(std::begin(kDeviceParents), std::end(kDeviceParents), [&](std::string_view suffix) {
            // A home of "/" gives parents below "/" itself, not below "//".
            const std::string_view home = m_homePath == "/" ? std::string_view() : std::string_view(m_homePath);
            return parent.size() == home.size() + suffix.size() && parent.starts_with(home) && parent.ends_with(suffix);
        });
    if (!knownParent) {
        return std::nullopt;
    }
    const std::optional<Uuid> folderUuid = parseUuid(path.substr(slash + 1));
    if (!folderUuid) {
        return std::nullopt;
    }

    const std::optional<posix::UniqueFd> folder = ObservedFileAccess::verifiedDescriptor(location);
    if (!folder) {
        return std::nullopt;
    }
    const posix::OpenResult file =
        posix::openAt(folder->get(), "device.plist", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file.error != 0) {
        return std::nullopt;
    }
    struct ::stat status = {};
    if (posix::fileStatus(file.fd.get(), status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 1
        || status.st_size > kMaximumDescriptionSize) {
        return std::nullopt;
    }
    // One read of exactly the size stat gave: a file that changes meanwhile is refused, not chased.
    std::vector<std::byte> bytes(static_cast<std::size_t>(status.st_size));
    const posix::ReadResult read = posix::readBytes(file.fd.get(), bytes.data(), bytes.size());
    if (read.error != 0 || read.bytes != bytes.size()) {
        return std::nullopt;
    }

    std::optional<PropertyListReader::TextValues> values = PropertyListReader::readTextValues(bytes, kKeys);
    if (!values) {
        return std::nullopt;
    }
    const auto udid = values->find(kUdidKey);
    if (udid == values->end() || parseUuid(udid->second) != folderUuid) {
        return std::nullopt;
    }
    std::optional<std::string> name = safeString(optionalValue(*values, kNameKey), kNameLimit);
    if (!name) {
        return std::nullopt;
    }
    return SimulatorMetadata{std::move(*name), safeString(optionalValue(*values, kRuntimeKey), kRuntimeLimit)};
}

std::optional<std::string> SimulatorMetadataReader::safeString(
    const std::optional<std::string> &value, std::size_t limit)
{
    if (!value || value->empty()) {
        return std::nullopt;
    }
    // Valid UTF-8 without control or format characters (line feeds, direction overrides,
    // zero-width joiners), then at most `limit` characters as users count them.
    for (const UnicodeText::CodePoint codePoint : UnicodeText::CodePoints(*value)) {
        if (!codePoint.valid) {
            return std::nullopt;
        }
        const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(codePoint.value));
        if (category == UTF8PROC_CATEGORY_CC || category == UTF8PROC_CATEGORY_CF) {
            return std::nullopt;
        }
    }
    if (UnicodeText::graphemeClusterCount(*value) > limit) {
        return std::nullopt;
    }
    return value;
}

} // namespace orvik

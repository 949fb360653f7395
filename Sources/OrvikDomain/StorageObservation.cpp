#include "OrvikDomain/StorageObservation.h"

namespace orvik
{

namespace
{
constexpr std::int64_t clampSize(std::int64_t bytes) noexcept
{
    return bytes > 0 ? bytes : 0;
}
} // namespace

StorageObservation::StorageObservation(std::string path,
    std::string rootPath,
    std::int64_t logicalBytes,
    std::optional<std::int64_t> allocatedBytes,
    StorageEntryKind kind,
    std::optional<TimePoint> modificationDate,
    std::optional<std::string> volumeIdentifier,
    std::optional<FileIdentity> identity)
    : m_path(std::move(path))
    , m_rootPath(std::move(rootPath))
    , m_logicalBytes(clampSize(logicalBytes))
    , m_allocatedBytes(allocatedBytes ? std::optional(clampSize(*allocatedBytes)) : std::nullopt)
    , m_kind(kind)
    , m_modificationDate(modificationDate)
    , m_volumeIdentifier(std::move(volumeIdentifier))
    , m_identity(identity)
{
}

void StorageObservation::assign(std::string_view path,
    std::string_view rootPath,
    std::int64_t logicalBytes,
    std::optional<std::int64_t> allocatedBytes,
    StorageEntryKind kind,
    std::optional<TimePoint> modificationDate,
    std::optional<std::string_view> volumeIdentifier,
    std::optional<FileIdentity> identity)
{
    m_path.assign(path);
    m_rootPath.assign(rootPath);
    m_logicalBytes = clampSize(logicalBytes);
    m_allocatedBytes = allocatedBytes ? std::optional(clampSize(*allocatedBytes)) : std::nullopt;
    m_kind = kind;
    m_modificationDate = modificationDate;
    if (volumeIdentifier) {
        if (m_volumeIdentifier) {
            m_volumeIdentifier->assign(*volumeIdentifier);
        } else {
            m_volumeIdentifier.emplace(*volumeIdentifier);
        }
    } else {
        m_volumeIdentifier.reset();
    }
    m_identity = identity;
    m_sharing.reset();
}

} // namespace orvik

#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "OrvikDomain/FileIdentity.h"
#include "OrvikDomain/FileSharing.h"
#include "OrvikDomain/HashSupport.h"
#include "OrvikDomain/RawValue.h"

namespace orvik
{

using TimePoint = std::chrono::system_clock::time_point;

enum class StorageEntryKind {
    file,
    directory,
    package,
    symbolicLink,
    other,
};

inline constexpr std::array kAllStorageEntryKinds{
    StorageEntryKind::file,
    StorageEntryKind::directory,
    StorageEntryKind::package,
    StorageEntryKind::symbolicLink,
    StorageEntryKind::other,
};

constexpr std::string_view toRawValue(StorageEntryKind kind) noexcept
{
    switch (kind) {
    case StorageEntryKind::file:
        return "file";
    case StorageEntryKind::directory:
        return "directory";
    case StorageEntryKind::package:
        return "package";
    case StorageEntryKind::symbolicLink:
        return "symbolicLink";
    case StorageEntryKind::other:
        return "other";
    }
    return {};
}

template<>
struct EnumCases<StorageEntryKind> {
    static constexpr auto kValues = kAllStorageEntryKinds;
};

// One entry seen and measured by the scanner. Sizes are never negative: the constructor (and
// assign) store 0 for a zero or negative logical size and for a zero or negative allocated size.
class StorageObservation
{
public:
    StorageObservation() = default;
    StorageObservation(std::string path,
        std::string rootPath,
        std::int64_t logicalBytes,
        std::optional<std::int64_t> allocatedBytes,
        StorageEntryKind kind,
        std::optional<TimePoint> modificationDate,
        std::optional<std::string> volumeIdentifier,
        std::optional<FileIdentity> identity);

    // Replaces every field in place, reusing the storage of the texts, with the constructor's
    // clamping; the sharing goes back to that of an ordinary file. Lets a producer refill one observation per entry
    // without allocating.
    void assign(std::string_view path,
        std::string_view rootPath,
        std::int64_t logicalBytes,
        std::optional<std::int64_t> allocatedBytes,
        StorageEntryKind kind,
        std::optional<TimePoint> modificationDate,
        std::optional<std::string_view> volumeIdentifier,
        std::optional<FileIdentity> identity);

    [[nodiscard]] const std::string &path() const noexcept { return m_path; }
    [[nodiscard]] const std::string &rootPath() const noexcept { return m_rootPath; }
    [[nodiscard]] std::int64_t logicalBytes() const noexcept { return m_logicalBytes; }
    [[nodiscard]] std::optional<std::int64_t> allocatedBytes() const noexcept { return m_allocatedBytes; }
    [[nodiscard]] StorageEntryKind kind() const noexcept { return m_kind; }
    [[nodiscard]] std::optional<TimePoint> modificationDate() const noexcept { return m_modificationDate; }
    [[nodiscard]] const std::optional<std::string> &volumeIdentifier() const noexcept { return m_volumeIdentifier; }
    [[nodiscard]] std::optional<FileIdentity> identity() const noexcept { return m_identity; }
    // How the file's blocks are shared with other files: an ordinary file's unless the producer
    // filled it in after assign.
    [[nodiscard]] const FileSharing &sharing() const noexcept { return m_sharing; }
    [[nodiscard]] FileSharing &sharing() noexcept { return m_sharing; }

    // The allocated size when known, else the logical size.
    [[nodiscard]] std::int64_t measuredBytes() const noexcept { return m_allocatedBytes.value_or(m_logicalBytes); }

    friend bool operator==(const StorageObservation &, const StorageObservation &) = default;

private:
    std::string m_path;
    std::string m_rootPath;
    std::int64_t m_logicalBytes = 0;
    std::optional<std::int64_t> m_allocatedBytes;
    StorageEntryKind m_kind = StorageEntryKind::file;
    std::optional<TimePoint> m_modificationDate;
    std::optional<std::string> m_volumeIdentifier;
    std::optional<FileIdentity> m_identity;
    FileSharing m_sharing;
};

} // namespace orvik

template<>
struct std::hash<orvik::StorageObservation> {
    std::size_t operator()(const orvik::StorageObservation &v) const noexcept
    {
        return orvik::hashValues(v.path(),
            v.rootPath(),
            v.logicalBytes(),
            v.allocatedBytes(),
            v.kind(),
            v.modificationDate(),
            v.volumeIdentifier(),
            v.identity());
    }
};

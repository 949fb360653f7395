#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OrvikDomain/HashSupport.h"
#include "OrvikDomain/RawValue.h"

namespace orvik
{

// Why used space on a volume was not found by the check.
enum class AccountCauseKind {
    notReadable, // a place the check was not allowed to read
    deletedButOpen, // a deleted file a running program still holds open
    hiddenUnderMountPoint, // files in a folder another file system is mounted over
    swapFile,
    trash, // the desktop's trash of a user on this volume
    snapshot, // file-system snapshots keeping old blocks
    elsewhere, // a part of the rest of the volume, when it was measured
};

inline constexpr std::array kAllAccountCauseKinds{AccountCauseKind::notReadable,
    AccountCauseKind::deletedButOpen,
    AccountCauseKind::hiddenUnderMountPoint,
    AccountCauseKind::swapFile,
    AccountCauseKind::trash,
    AccountCauseKind::snapshot,
    AccountCauseKind::elsewhere};

constexpr std::string_view toRawValue(AccountCauseKind kind) noexcept
{
    switch (kind) {
    case AccountCauseKind::notReadable:
        return "notReadable";
    case AccountCauseKind::deletedButOpen:
        return "deletedButOpen";
    case AccountCauseKind::hiddenUnderMountPoint:
        return "hiddenUnderMountPoint";
    case AccountCauseKind::swapFile:
        return "swapFile";
    case AccountCauseKind::trash:
        return "trash";
    case AccountCauseKind::snapshot:
        return "snapshot";
    case AccountCauseKind::elsewhere:
        return "elsewhere";
    }
    return {};
}

template<>
struct EnumCases<AccountCauseKind> {
    static constexpr auto kValues = kAllAccountCauseKinds;
};

// One named reason for used space: its size when it could be measured, else the command that
// measures it (shown, never run).
struct AccountCause {
    AccountCauseKind kind = AccountCauseKind::notReadable;
    std::string path;
    std::optional<std::int64_t> bytes;
    std::optional<std::string> command;
    std::string text; // what it is, in a few words

    friend bool operator==(const AccountCause &, const AccountCause &) = default;
};

// The used space of one volume told apart: what the check found there, the named causes, and what
// is left. Every figure is in bytes and never negative.
struct VolumeAccount {
    std::string mountPoint;
    std::int64_t totalBytes = 0;
    std::int64_t usedBytes = 0; // what `df` calls used
    std::int64_t reservedBytes = 0; // kept back for the administrator, neither used nor available
    std::int64_t availableBytes = 0;
    std::int64_t foundBytes = 0; // measured by the check on this volume
    std::vector<AccountCause> causes;
    // Whether everything on the volume was walked (a checked place is the volume's top, or the rest
    // was measured); else what is left lies partly elsewhere on the volume.
    bool wholeVolumeWalked = false;
    // Whether a checked place lies on the volume; a drive named only for its trash has none, and
    // the walk of the rest of a disk does not go there.
    bool holdsCheckedPlace = true;

    // The sum of the causes with a size.
    [[nodiscard]] std::int64_t sizedCauseBytes() const noexcept;
    // Used less found less the sized causes, or 0 when that is not positive.
    [[nodiscard]] std::int64_t unaccountedBytes() const noexcept;
    // Whether what is left is worth naming: at least 1 % of the used space and at least 1 MiB.
    [[nodiscard]] bool unaccountedIsWorthNaming() const noexcept;

    friend bool operator==(const VolumeAccount &, const VolumeAccount &) = default;
};

} // namespace orvik

template<>
struct std::hash<orvik::AccountCause> {
    std::size_t operator()(const orvik::AccountCause &v) const noexcept
    {
        return orvik::hashValues(v.kind, v.path, v.bytes, v.command, v.text);
    }
};
template<>
struct std::hash<orvik::VolumeAccount> {
    std::size_t operator()(const orvik::VolumeAccount &v) const noexcept
    {
        return orvik::hashValues(v.mountPoint,
            v.totalBytes,
            v.usedBytes,
            v.reservedBytes,
            v.availableBytes,
            v.foundBytes,
            v.causes,
            v.wholeVolumeWalked,
            v.holdsCheckedPlace);
    }
};

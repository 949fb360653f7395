#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "OrvikDomain/VolumeAccount.h"

namespace lumidor
{

// The words in which a volume's account is told, shared by the text report's "This disk" section
// and the window's "This disk" part, so that both say the same.
namespace AccountWording
{

inline constexpr std::string_view kThisDisk = "This disk";
inline constexpr std::string_view kFound = "Found by this check";
inline constexpr std::string_view kReserved = "Reserved for the administrator";
// Before the command of a cause whose size is not known.
inline constexpr std::string_view kSizeCommandLead = "To see its size: ";
inline constexpr std::string_view kUnaccounted = "Not accounted for";
inline constexpr std::string_view kUnaccountedReason =
    "likely file-system metadata, or files changed while the check ran";
inline constexpr std::string_view kUnmeasured = "Elsewhere on this disk, not measured by this check";
inline constexpr std::string_view kMeasureCommand = "lumidor report --whole-volume";

// "24.7 GB used of 270.6 GB".
std::string usedOfTotal(const orvik::VolumeAccount &account);

// What is left of the used space once the found space and the sized causes are taken away, as
// the account names it.
enum class Remainder {
    none, // less than 1 % of the used space (and 1 MiB): nothing is said
    unmeasured, // the rest of the volume was not walked: it lies elsewhere on it
    unaccounted, // the whole volume was walked, and this much is still not explained
};
Remainder remainderOf(const orvik::VolumeAccount &account) noexcept;

} // namespace AccountWording

} // namespace lumidor

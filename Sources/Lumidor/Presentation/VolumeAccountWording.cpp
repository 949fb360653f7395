#include "VolumeAccountWording.h"

#include "PresentationSupport.h"

namespace lumidor::AccountWording
{

std::string usedOfTotal(const orvik::VolumeAccount &account)
{
    return byteText(account.usedBytes) + " used of " + byteText(account.totalBytes);
}

Remainder remainderOf(const orvik::VolumeAccount &account) noexcept
{
    if (!account.unaccountedIsWorthNaming()) {
        return Remainder::none;
    }
    return account.wholeVolumeWalked ? Remainder::unaccounted : Remainder::unmeasured;
}

} // namespace lumidor::AccountWording

#include "VolumeAccountText.h"

#include "OrvikDomain/LexicalPath.h"
#include "PresentationSupport.h"

namespace lumidor
{

using namespace orvik;

std::string volumeAccountText(const VolumeAccount &account, std::string_view homePath)
{
    std::string out = "\nThis disk · " + visibleText(account.mountPoint) + " · " + byteText(account.usedBytes)
        + " used of " + byteText(account.totalBytes) + "\n";
    out += "  Found by this check: " + byteText(account.foundBytes) + "\n";
    for (const AccountCause &cause : account.causes) {
        out += "  " + visibleText(cause.text) + " · " + visibleText(abbreviateHome(cause.path, homePath));
        out += cause.bytes ? ": " + byteText(*cause.bytes) + "\n" : std::string("\n");
        if (cause.command) {
            out += cause.bytes ? "    $ " : "    To see its size: ";
            out += visibleText(*cause.command) + "\n";
        }
    }
    if (!account.unaccountedIsWorthNaming()) {
        return out;
    }
    if (account.wholeVolumeWalked) {
        out += "  Not accounted for: " + byteText(account.unaccountedBytes())
            + " (likely file-system metadata, or files changed while the check ran)\n";
    } else {
        out += "  Elsewhere on this disk, not measured by this check: " + byteText(account.unaccountedBytes()) + "\n";
        out += "    To measure it: lumidor report --whole-volume\n";
    }
    return out;
}

} // namespace lumidor

#include "VolumeAccountText.h"

#include "OrvikDomain/LexicalPath.h"
#include "PresentationSupport.h"

namespace lumidor
{

using namespace orvik;

TerminalText volumeAccountText(const VolumeAccount &account, std::string_view homePath)
{
    TerminalText out;
    out << "\nThis disk · " << account.mountPoint << " · " << byteText(account.usedBytes) << " used of "
        << byteText(account.totalBytes) << "\n";
    out << "  Found by this check: " << byteText(account.foundBytes) << "\n";
    for (const AccountCause &cause : account.causes) {
        out << "  " << cause.text << " · " << abbreviateHome(cause.path, homePath);
        if (cause.bytes) {
            out << ": " << byteText(*cause.bytes);
        }
        out << "\n";
        if (cause.command) {
            if (cause.bytes) {
                out << "    $ ";
            } else {
                out << "    To see its size: ";
            }
            out << *cause.command << "\n";
        }
    }
    if (!account.unaccountedIsWorthNaming()) {
        return out;
    }
    if (account.wholeVolumeWalked) {
        out << "  Not accounted for: " << byteText(account.unaccountedBytes())
            << " (likely file-system metadata, or files changed while the check ran)\n";
    } else {
        out << "  Elsewhere on this disk, not measured by this check: " << byteText(account.unaccountedBytes()) << "\n";
        out << "    To measure it: lumidor report --whole-volume\n";
    }
    return out;
}

} // namespace lumidor

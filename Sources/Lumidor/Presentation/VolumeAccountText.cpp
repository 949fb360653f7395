#include "VolumeAccountText.h"

#include "OrvikDomain/LexicalPath.h"
#include "PresentationSupport.h"
#include "VolumeAccountWording.h"

namespace lumidor
{

using namespace orvik;

TerminalText volumeAccountText(const VolumeAccount &account, std::string_view homePath)
{
    TerminalText out;
    out << "\n"
        << AccountWording::kThisDisk << " · " << account.mountPoint << " · " << AccountWording::usedOfTotal(account)
        << "\n";
    out << "  " << AccountWording::kFound << ": " << byteText(account.foundBytes) << "\n";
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
                out << "    " << AccountWording::kSizeCommandLead;
            }
            out << *cause.command << "\n";
        }
    }
    switch (AccountWording::remainderOf(account)) {
    case AccountWording::Remainder::none:
        break;
    case AccountWording::Remainder::unaccounted:
        out << "  " << AccountWording::kUnaccounted << ": " << byteText(account.unaccountedBytes()) << " ("
            << AccountWording::kUnaccountedReason << ")\n";
        break;
    case AccountWording::Remainder::unmeasured:
        out << "  " << AccountWording::kUnmeasured << ": " << byteText(account.unaccountedBytes()) << "\n";
        if (account.holdsCheckedPlace) {
            out << "    To measure it: " << AccountWording::kMeasureCommand << "\n";
        }
        break;
    }
    return out;
}

} // namespace lumidor

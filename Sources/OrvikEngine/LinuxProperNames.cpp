#include "OrvikEngine/LinuxProperNames.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orvik::LinuxProperNames
{
namespace
{

using namespace std::string_view_literals;

// Sorted by folder name (checked below), so that a lookup is a binary search.
constexpr std::array kNames{
    std::pair{"AccountsService"sv, "AccountsService"sv},
    std::pair{"NetworkManager"sv, "NetworkManager"sv},
    std::pair{"PackageKit"sv, "PackageKit"sv},
    std::pair{"alsa"sv, "ALSA"sv},
    std::pair{"apache2"sv, "Apache"sv},
    std::pair{"app-info"sv, "AppStream"sv},
    std::pair{"apparmor"sv, "AppArmor"sv},
    std::pair{"apport"sv, "Apport"sv},
    std::pair{"apt"sv, "APT"sv},
    std::pair{"apt-xapian-index"sv, "APT Search Index"sv},
    std::pair{"aptitude"sv, "aptitude"sv},
    std::pair{"aspell"sv, "Aspell"sv},
    std::pair{"audit"sv, "Linux Audit"sv},
    std::pair{"bluetooth"sv, "Bluetooth"sv},
    std::pair{"chrony"sv, "chrony"sv},
    std::pair{"cloud-init"sv, "cloud-init"sv},
    std::pair{"colord"sv, "colord"sv},
    std::pair{"command-not-found"sv, "command-not-found"sv},
    std::pair{"containerd"sv, "containerd"sv},
    std::pair{"cracklib"sv, "CrackLib"sv},
    std::pair{"cups"sv, "CUPS Printing"sv},
    std::pair{"dbus"sv, "D-Bus"sv},
    std::pair{"debconf"sv, "debconf"sv},
    std::pair{"dhcp"sv, "DHCP"sv},
    std::pair{"dictionaries-common"sv, "Spelling Dictionaries"sv},
    std::pair{"dkms"sv, "DKMS"sv},
    std::pair{"dnf"sv, "DNF"sv},
    std::pair{"dpkg"sv, "dpkg"sv},
    std::pair{"emacsen-common"sv, "Emacs"sv},
    std::pair{"flatpak"sv, "Flatpak"sv},
    std::pair{"fontconfig"sv, "Fontconfig"sv},
    std::pair{"fwupd"sv, "Firmware Updates (fwupd)"sv},
    std::pair{"gdm3"sv, "GDM"sv},
    std::pair{"geoclue"sv, "GeoClue"sv},
    std::pair{"ghostscript"sv, "Ghostscript"sv},
    std::pair{"grub"sv, "GRUB"sv},
    std::pair{"gstreamer"sv, "GStreamer"sv},
    std::pair{"httpd"sv, "Apache"sv},
    std::pair{"initramfs-tools"sv, "initramfs-tools"sv},
    std::pair{"installer"sv, "System Installer"sv},
    std::pair{"ldconfig"sv, "ldconfig"sv},
    std::pair{"libvirt"sv, "libvirt"sv},
    std::pair{"lightdm"sv, "LightDM"sv},
    std::pair{"logrotate"sv, "logrotate"sv},
    std::pair{"lxd"sv, "LXD"sv},
    std::pair{"man-db"sv, "man-db"sv},
    std::pair{"mariadb"sv, "MariaDB"sv},
    std::pair{"mlocate"sv, "locate"sv},
    std::pair{"mongodb"sv, "MongoDB"sv},
    std::pair{"mysql"sv, "MySQL"sv},
    std::pair{"nginx"sv, "nginx"sv},
    std::pair{"ntpsec"sv, "NTPsec"sv},
    std::pair{"openvpn"sv, "OpenVPN"sv},
    std::pair{"os-prober"sv, "os-prober"sv},
    std::pair{"packagekit"sv, "PackageKit"sv},
    std::pair{"pacman"sv, "pacman"sv},
    std::pair{"pam"sv, "PAM"sv},
    std::pair{"php"sv, "PHP"sv},
    std::pair{"plocate"sv, "locate"sv},
    std::pair{"plymouth"sv, "Plymouth"sv},
    std::pair{"polkit-1"sv, "polkit"sv},
    std::pair{"postfix"sv, "Postfix"sv},
    std::pair{"postgresql"sv, "PostgreSQL"sv},
    std::pair{"private"sv, "Private Service"sv},
    std::pair{"pulse"sv, "PulseAudio"sv},
    std::pair{"python"sv, "Python"sv},
    std::pair{"redis"sv, "Redis"sv},
    std::pair{"rpm"sv, "RPM"sv},
    std::pair{"samba"sv, "Samba"sv},
    std::pair{"sddm"sv, "SDDM"sv},
    std::pair{"selinux"sv, "SELinux"sv},
    std::pair{"sgml"sv, "SGML Catalogs"sv},
    std::pair{"sgml-base"sv, "SGML Catalogs"sv},
    std::pair{"snapd"sv, "snapd"sv},
    std::pair{"sss"sv, "SSSD"sv},
    std::pair{"sudo"sv, "sudo"sv},
    std::pair{"swcatalog"sv, "Software Catalog"sv},
    std::pair{"systemd"sv, "systemd"sv},
    std::pair{"texmf"sv, "TeX"sv},
    std::pair{"tpm"sv, "TPM"sv},
    std::pair{"ubuntu-advantage"sv, "Ubuntu Pro"sv},
    std::pair{"ucf"sv, "ucf"sv},
    std::pair{"udisks2"sv, "UDisks"sv},
    std::pair{"unattended-upgrades"sv, "Unattended Upgrades"sv},
    std::pair{"update-notifier"sv, "Update Notifier"sv},
    std::pair{"upower"sv, "UPower"sv},
    std::pair{"usbutils"sv, "usbutils"sv},
    std::pair{"vim"sv, "Vim"sv},
    std::pair{"xml-core"sv, "XML Catalogs"sv},
    std::pair{"yum"sv, "YUM"sv},
};

static_assert(std::is_sorted(kNames.begin(), kNames.end(), [](const auto &a, const auto &b) {
    return a.first < b.first;
}));

} // namespace

std::optional<std::string_view> properName(std::string_view folderName) noexcept
{
    const auto found = std::lower_bound(kNames.begin(), kNames.end(), folderName, [](const auto &entry, auto name) {
        return entry.first < name;
    });
    if (found == kNames.end() || found->first != folderName) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace orvik::LinuxProperNames

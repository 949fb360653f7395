#include "PlatformWords.h"

#include <array>
#include <span>

#include <QFile>
#include <QStringList>
#include <QVariantMap>

#include "AppModel.h"
#include "QtText.h"

namespace lumidor
{

namespace
{

// A row of the opening screen's illustration card.
struct SampleRow {
    std::string_view picture; // a bundled example picture's raw value, or empty
    std::string_view name;
    std::string_view figure;
    std::string_view detail; // a technical location, or empty
    double share; // the row's size as a share of the largest row's, drawn as a bar; 0: no bar
    std::string_view spoken; // the row as a screen reader says it
};

struct HelpTopic {
    std::string_view symbol;
    std::string_view title;
    std::string_view text; // empty: the topic lists the risk labels
};

struct RiskLabel {
    std::string_view label;
    std::string_view text;
};

} // namespace

// One profile's words; see PlatformWords for where each one is shown.
struct Wording {
    std::string_view systemName;
    std::string_view tagline;
    std::string_view storageFoundLabel;
    std::string_view failurePrefix;
    std::string_view openingHeadline;
    std::string_view openingStory;
    std::string_view openingAction;
    std::string_view privacyBadge;
    std::string_view privacyText;
    std::string_view firstCheckText;
    std::string_view sampleTitle;
    std::span<const SampleRow> sampleRows;
    std::string_view sampleNote;
    std::string_view workingDurationText;
    std::string_view workingAccessText;
    std::string_view coverageText;
    std::string_view freeSpaceNote;
    std::span<const HelpTopic> helpTopics;
    std::span<const RiskLabel> riskLabels;
    bool showsDiskUse;
};

namespace
{

constexpr std::array kMacSample{
    SampleRow{"before", "Before", "130.03 GB", {}, 0, "Before: 130.03 GB of System Data on my Mac"},
    SampleRow{"after", "After", "75.34 GB", {}, 0, "After: 75.34 GB of System Data on my Mac"},
};

constexpr std::array kMacHelp{
    HelpTopic{"questionmark.circle",
        "How it works",
        "The app measures storage information on this Mac, groups what it recognizes, and explains what deserves "
        "attention."},
    HelpTopic{"checklist", "What the labels mean", {}},
    HelpTopic{"hand.raised",
        "Your privacy",
        "The app cannot delete your files. Everything is checked locally. No filenames or storage information leave "
        "your Mac."},
    HelpTopic{"folder.badge.questionmark",
        "Folder access",
        "macOS may ask for access to some folders. You may decline. Those locations may be missing from the result."},
};

constexpr std::array kMacRiskLabels{
    RiskLabel{"Keep", "The app or macOS likely relies on it."},
    RiskLabel{"Check first", "Its value depends on your apps, work, or history."},
    RiskLabel{"Recreatable", "Its owner can usually make or download it again."},
    RiskLabel{"Not understood", "There is not enough evidence to guide removal."},
};

constexpr Wording kMacWording{
    .systemName = "macOS",
    .tagline = "Clarity for the space macOS does not explain",
    .storageFoundLabel = "Storage found on this Mac",
    .failurePrefix = AppModel::kFailurePrefix,
    .openingHeadline = "130 GB called\n“System Data.”",
    .openingStory = "My Mac showed this. If yours does too, find what’s taking space and what’s worth keeping.",
    .openingAction = "Explain My System Data",
    .privacyBadge = "Private · Read-only · Stays on this Mac",
    .privacyText = "The app cannot delete or change your files. No filenames or storage information leave this Mac.",
    .firstCheckText = "The first check may take several minutes on a larger Mac. Nothing is changed while it runs.",
    .sampleTitle = "My Mac",
    .sampleRows = kMacSample,
    .sampleNote = "I chose what to remove.",
    .workingDurationText = "The first check can take several minutes on a larger Mac. It is still working even if "
                           "this number pauses briefly.",
    .workingAccessText =
        "macOS may ask for access to some folders. You may decline. Those locations may be missing from the results.",
    .coverageText = "This covers the locations checked, not every file on your Mac or Apple’s exact System Data total.",
    .freeSpaceNote = "Finder may show more available space because macOS can also reclaim some purgeable storage. "
                     "This report explains files the app could measure and does not count purgeable storage as "
                     "ordinary files.",
    .helpTopics = kMacHelp,
    .riskLabels = kMacRiskLabels,
    .showsDiskUse = false,
};

// An illustration, not a measurement: a 256 GB laptop whose disk is nearly full.
constexpr std::array kLinuxSample{
    SampleRow{{}, "Container images", "18.6 GB", "/var/lib/docker", 1.0, "Container images: 18.6 GB"},
    SampleRow{{}, "Flatpak runtimes", "7.9 GB", "/var/lib/flatpak", 7.9 / 18.6, "Flatpak runtimes: 7.9 GB"},
    SampleRow{{}, "App caches", "6.2 GB", "~/.cache", 6.2 / 18.6, "App caches: 6.2 GB"},
    SampleRow{{}, "System journal", "3.8 GB", "/var/log/journal", 3.8 / 18.6, "System journal: 3.8 GB"},
    SampleRow{
        {}, "Downloaded packages", "2.7 GB", "/var/cache/apt/archives", 2.7 / 18.6, "Downloaded packages: 2.7 GB"},
    SampleRow{{}, "Old kernels", "1.4 GB", "/usr/lib/modules", 1.4 / 18.6, "Old kernels: 1.4 GB"},
};

constexpr std::array kLinuxHelp{
    HelpTopic{"questionmark.circle",
        "What the app checks",
        "The places where space hides on this computer: app caches and data in your home folder, developer "
        "toolchains and package caches, containers, Flatpak and Snap packages, and the system’s logs, downloaded "
        "packages and kernels. It groups what it recognizes and explains what deserves attention."},
    HelpTopic{"checklist", "What the labels mean", {}},
    HelpTopic{"hand.raised",
        "Your privacy",
        "The app only reads: it never deletes, moves or changes a file. Everything is checked on this computer and "
        "nothing is sent anywhere. No filenames or storage information leave it."},
    HelpTopic{"folder.badge.questionmark",
        "Administrator rights",
        "Some system areas, such as the journal or container storage, can be read only with administrator rights. "
        "The app does not ask for them: the report names those areas, with the command that shows their size."},
};

constexpr std::array kLinuxRiskLabels{
    RiskLabel{"Keep", "The app or the system likely relies on it."},
    RiskLabel{"Check first", "Its value depends on your apps, work, or history."},
    RiskLabel{"Recreatable", "Its owner can usually make or download it again."},
    RiskLabel{"Not understood", "There is not enough evidence to guide removal."},
};

constexpr Wording kLinuxWording{
    .systemName = "Linux",
    .tagline = "What fills your disk, and why",
    .storageFoundLabel = "Storage found on this computer",
    .failurePrefix = "The check could not finish. Nothing on your computer was changed. ",
    .openingHeadline = "Disk almost full?\nSee what the hidden places hold.",
    .openingStory = "Logs, downloaded packages, old kernels, containers and app caches fill a disk quietly. Find "
                    "what’s taking space and what’s worth keeping.",
    .openingAction = "Explain My Disk Space",
    .privacyBadge = "Private · Read-only · Stays on this computer",
    .privacyText =
        "The app cannot delete or change your files. No filenames or storage information leave this computer.",
    .firstCheckText = "The first check may take several minutes on a larger disk. Nothing is changed while it runs.",
    .sampleTitle = "Example: a 256 GB laptop, 95% full",
    .sampleRows = kLinuxSample,
    .sampleNote = "An illustration, not this computer. Your check shows your own places and sizes.",
    .workingDurationText = "The first check can take several minutes on a larger disk. It is still working even if "
                           "this number pauses briefly.",
    .workingAccessText = "Some system folders can be read only with administrator rights. The results name those "
                         "the app could not read.",
    .coverageText = "This covers the locations checked, not every file on your computer.",
    .freeSpaceNote = "Disk tools such as df may show different figures: part of the disk is reserved for the system, "
                     "snapshots can keep old copies, and a file deleted while a program still has it open keeps its "
                     "space until the program closes it. This report explains files the app could measure.",
    .helpTopics = kLinuxHelp,
    .riskLabels = kLinuxRiskLabels,
    .showsDiskUse = true,
};

const Wording &wordingOf(orvik::Profile profile) noexcept
{
    switch (profile) {
    case orvik::Profile::macOS:
        break;
    case orvik::Profile::linuxOS:
        return kLinuxWording;
    }
    return kMacWording;
}

// The desktops (XDG_CURRENT_DESKTOP names) whose file manager has a name of its own.
struct DesktopFileManager {
    std::string_view desktop;
    std::string_view fileManager;
};

constexpr std::array kFileManagers{
    DesktopFileManager{"GNOME", "Files"},
    DesktopFileManager{"KDE", "Dolphin"},
    DesktopFileManager{"XFCE", "Thunar"},
    DesktopFileManager{"X-Cinnamon", "Nemo"},
    DesktopFileManager{"MATE", "Caja"},
    DesktopFileManager{"LXQt", "PCManFM-Qt"},
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
}

} // namespace

PlatformWords::PlatformWords(
    orvik::Profile profile, const QString &currentDesktop, SystemFiles systemFiles, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_wording(&wordingOf(profile))
    , m_systemFiles(std::move(systemFiles))
{
    switch (profile) {
    case orvik::Profile::macOS:
        m_revealAction = QStringLiteral("Show this item in Finder");
        m_revealFailure = QStringLiteral("Finder could not open this location");
        break;
    case orvik::Profile::linuxOS:
        if (const QString name = fileManagerName(currentDesktop); !name.isEmpty()) {
            m_revealAction = QStringLiteral("Show in ") + name;
            m_revealFailure = name + QStringLiteral(" could not open this location");
        } else {
            m_revealAction = QStringLiteral("Show in File Manager");
            m_revealFailure = QStringLiteral("The file manager could not open this location");
        }
        break;
    }
}

QVariantMap PlatformWords::revealAlert(const QString &outcome) const
{
    const auto alert = [](const QString &title, const QString &text) {
        return QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("text"), text}};
    };
    if (outcome == QLatin1String("openedParentFolder")) {
        return alert(QStringLiteral("Opened the folder that holds this item"),
            QStringLiteral("Nothing could select the item itself, so the folder that holds it was opened instead. "
                           "Look for the item there."));
    }
    if (outcome == QLatin1String("noFileManager")) {
        return alert(m_revealFailure,
            QStringLiteral("No file manager could be asked to show it. The item has not changed since the check. "
                           "You can copy its path instead."));
    }
    if (outcome == QLatin1String("changed")) {
        return alert(m_revealFailure,
            QStringLiteral("The item changed, moved, or is no longer accessible. Check again to refresh it. The app "
                           "won’t open a different folder in its place."));
    }
    return {};
}

QString PlatformWords::fileManagerName(const QString &currentDesktop)
{
    for (const QString &desktop : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        for (const DesktopFileManager &known : kFileManagers) {
            if (desktop.trimmed().compare(qText(known.desktop), Qt::CaseInsensitive) == 0) {
                return qText(known.fileManager);
            }
        }
    }
    return {};
}

QString PlatformWords::systemName() const
{
    return qText(m_wording->systemName);
}

QString PlatformWords::tagline() const
{
    return qText(m_wording->tagline);
}

QString PlatformWords::storageFoundLabel() const
{
    return qText(m_wording->storageFoundLabel);
}

QString PlatformWords::openingHeadline() const
{
    return qText(m_wording->openingHeadline);
}

QString PlatformWords::openingStory() const
{
    return qText(m_wording->openingStory);
}

QString PlatformWords::openingAction() const
{
    return qText(m_wording->openingAction);
}

QString PlatformWords::privacyBadge() const
{
    return qText(m_wording->privacyBadge);
}

QString PlatformWords::privacyText() const
{
    return qText(m_wording->privacyText);
}

QString PlatformWords::firstCheckText() const
{
    return qText(m_wording->firstCheckText);
}

QString PlatformWords::sampleTitle() const
{
    return qText(m_wording->sampleTitle);
}

QVariantList PlatformWords::sampleRows() const
{
    QVariantList rows;
    for (const SampleRow &row : m_wording->sampleRows) {
        rows << QVariantMap{{QStringLiteral("picture"), qText(row.picture)},
            {QStringLiteral("name"), qText(row.name)},
            {QStringLiteral("figure"), qText(row.figure)},
            {QStringLiteral("detail"), qText(row.detail)},
            {QStringLiteral("share"), row.share},
            {QStringLiteral("spoken"), qText(row.spoken)}};
    }
    return rows;
}

QString PlatformWords::sampleNote() const
{
    return qText(m_wording->sampleNote);
}

QString PlatformWords::workingDurationText() const
{
    return qText(m_wording->workingDurationText);
}

QString PlatformWords::workingAccessText() const
{
    return qText(m_wording->workingAccessText);
}

QString PlatformWords::coverageText() const
{
    return qText(m_wording->coverageText);
}

QString PlatformWords::freeSpaceNote() const
{
    return qText(m_wording->freeSpaceNote);
}

QVariantList PlatformWords::helpTopics() const
{
    QVariantList topics;
    for (const HelpTopic &topic : m_wording->helpTopics) {
        topics << QVariantMap{{QStringLiteral("symbol"), qText(topic.symbol)},
            {QStringLiteral("title"), qText(topic.title)},
            {QStringLiteral("text"), qText(topic.text)}};
    }
    return topics;
}

QVariantList PlatformWords::riskLabels() const
{
    QVariantList labels;
    for (const RiskLabel &label : m_wording->riskLabels) {
        labels << QVariantMap{
            {QStringLiteral("label"), qText(label.label)}, {QStringLiteral("text"), qText(label.text)}};
    }
    return labels;
}

bool PlatformWords::showsDiskUse() const
{
    return m_wording->showsDiskUse;
}

QString PlatformWords::failurePrefix() const
{
    return qText(m_wording->failurePrefix);
}

QString PlatformWords::profileNotice(std::string_view problem) const
{
    return qText(problem) + QStringLiteral(". Showing the ") + systemName() + QStringLiteral(" profile.");
}

SupportDetails PlatformWords::supportDetails() const
{
    SupportDetails details = SupportDetails::current();
    switch (m_profile) {
    case orvik::Profile::macOS:
        break;
    case orvik::Profile::linuxOS:
        details.systemName = QStringLiteral("Distribution");
        details.systemVersion = distributionName(fileBytes(m_systemFiles.osRelease));
        details.machineLabel = QStringLiteral("Computer");
        details.machineModel = computerModel(m_systemFiles.dmiFolder);
        break;
    }
    return details;
}

} // namespace lumidor

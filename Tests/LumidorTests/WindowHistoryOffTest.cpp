// The window put together as the program puts it together (the real composition, model and
// history), run on a generated home: with "Keep a history of checks" off, a check writes nothing
// but the preferences file, in the home folder and in the temporary folder alike.
#include <filesystem>
#include <map>
#include <string>

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "LumidorApp.h"
#include "OrvikDomain/Profile.h"
#include "Presentation/AppModel.h"
#include "Presentation/CheckHistoryModel.h"
#include "TempTree.h"

namespace
{

// Every path below `root` with its size and modification time (folders: size -1, no time, as a
// folder's time changes with what is made in it).
std::map<std::string, std::pair<std::intmax_t, std::filesystem::file_time_type>> listing(const std::string &root)
{
    std::map<std::string, std::pair<std::intmax_t, std::filesystem::file_time_type>> entries;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            entries[entry.path().string()] = {static_cast<std::intmax_t>(entry.file_size()), entry.last_write_time()};
        } else {
            entries[entry.path().string()] = {-1, {}};
        }
    }
    return entries;
}

class WindowHistoryOffTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Before anything asks for a settings file: Qt keeps the folder it first finds.
        qputenv("HOME", QByteArray::fromStdString(m_tree.makeDirectory("home")));
        qputenv("TMPDIR", QByteArray::fromStdString(m_tree.makeDirectory("tmp")));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_STATE_HOME");
        qunsetenv("XDG_DATA_HOME");
        QCoreApplication::setOrganizationName(QStringLiteral("Lumidor"));
        QCoreApplication::setApplicationName(QStringLiteral("Lumidor"));
    }

    void withTheHistoryOffACheckWritesOnlyThePreferences()
    {
        m_tree.makeFile("home/.cache/pip/wheels.bin", 3 << 20);
        m_tree.makeFile("home/.local/share/Trash/files/old.iso", 1 << 20);
        m_tree.makeFile("root/var/log/syslog", 1 << 16);
        m_tree.makeFile("root/var/cache/apt/archives/tool.deb", 1 << 20);
        const auto before = listing(m_tree.root());

        lumidor::LumidorApp app(orvik::Profile::linuxOS, m_tree.path("root"));
        lumidor::AppModel model(app.scanUseCase(), app.defaultRequest(), app.locationRevealer(), {});
        lumidor::CheckHistoryModel history(app.history(), app.homePath());
        history.follow(model);
        history.setKeepHistory(false);
        QSignalSpy reports(&model, &lumidor::AppModel::reportChanged);
        model.startExplanation();
        QVERIFY(reports.wait(30000));
        QCOMPARE(model.phase(), lumidor::AppModel::Phase::results);
        QVERIFY(!model.report()->categories.empty());
        QSettings().sync();

        const auto after = listing(m_tree.root());
        std::map<std::string, int> differing;
        for (const auto &[path, facts] : after) {
            const auto found = before.find(path);
            if (found == before.end() || found->second != facts) {
                differing[path.substr(m_tree.root().size())] = 1;
            }
        }
        for (const auto &[path, facts] : before) {
            if (!after.contains(path)) {
                differing[path.substr(m_tree.root().size())] = -1;
            }
        }
        // The preferences file and the folders made for it, nothing else.
        const std::map<std::string, int> expected{
            {"/home/.config", 1}, {"/home/.config/Lumidor", 1}, {"/home/.config/Lumidor/Lumidor.conf", 1}};
        QCOMPARE(differing, expected);
    }

private:
    orvik::testing::TempTree m_tree;
};

} // namespace

QTEST_GUILESS_MAIN(WindowHistoryOffTest)
#include "WindowHistoryOffTest.moc"

#include "common/Locations.h"
#include "common/WibbeltLogger.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/McpCall.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The folders the program keeps its files in, below the test's HOME.
QStringList ownFolders()
{
    return {locations::supportDir(), locations::logDir(), locations::cacheDir(), locations::configDir()};
}

mode_t modeOf(const QString& path)
{
    struct stat facts {};
    if (::lstat(QFile::encodeName(path).constData(), &facts) != 0)
        return 0;
    return facts.st_mode;
}

// Every file and folder in the own folders, the folders themselves too.
QStringList everythingInOwnFolders()
{
    QStringList found;
    for (const QString& own : ownFolders()) {
        if (!QFileInfo::exists(own))
            continue;
        found << own;
        for (QDirIterator it(own, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            found << it.next();
    }
    return found;
}

// The single-instance locks: empty, and 0644 as their format has it.
bool isInstanceLock(const QString& path)
{
    static const QRegularExpression name(uR"(^org\.tavrin\.Tavrin(\.(?!json\b)\w+)?\.(lock|running)$)"_qs);
    return name.match(QFileInfo(path).fileName()).hasMatch() && QFileInfo(path).size() == 0;
}

// What of `paths` others may reach: "path 0755" for each folder that is not 0700 and each
// file that is not 0600 (an instance lock: 0644).
QStringList widerThanTheOwners(const QStringList& paths)
{
    QStringList wider;
    for (const QString& path : paths) {
        const mode_t mode = modeOf(path);
        const mode_t wanted = S_ISDIR(mode) ? 0700 : isInstanceLock(path) ? 0644 : 0600;
        if ((mode & 07777) != wanted)
            wider << path + u' ' + QString::number(mode & 07777, 8);
    }
    return wider;
}

// An agent's callout through the MCP server, in the program's own database.
QString fileCallout(RunningApp& app)
{
    const test::McpAnswer answer = test::callMcpTool(u"zuruf_anlegen"_qs,
                                                     {{u"text"_qs, u"staging password hunter2"_qs},
                                                      {u"type"_qs, u"frage"_qs},
                                                      {u"project"_qs, app.projectPath(u"market"_qs)}});
    return answer.ended && answer.output.contains(u"created at `market`"_qs) ? QString()
                                                                             : answer.output + answer.errorOutput;
}

QStringList databasesIn(const QStringList& paths)
{
    return paths.filter(QRegularExpression(u"/wibbelt[^/]*\\.db(-wal|-shm)?$"_qs));
}

} // namespace

// What the program keeps in its own folders under the user's data, state, cache and config
// folders (captures in clear among it) is the user's alone under the usual 022 umask: every
// folder 0700 and every file 0600, the callouts database and its journal files too, also
// where an earlier version left them readable by others.
class OwnFilesFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_umask = ::umask(022);
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::offscreen);
    }
    void cleanupTestCase() { ::umask(m_umask); }
    void cleanup() { m_flow->reset(); }

    void everythingTheProgramMakesIsTheUsersAlone()
    {
        QVERIFY2(m_flow->start(QStringList{u"market"_qs}), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        const QString failed = fileCallout(app);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QStringList running = everythingInOwnFolders();
        QVERIFY2(!databasesIn(running).isEmpty(), qPrintable(running.join(u'\n')));
        QCOMPARE(widerThanTheOwners(running), QStringList());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
        QCOMPARE(widerThanTheOwners(everythingInOwnFolders()), QStringList());
    }

    // Folders and files left readable by an earlier version are narrowed as the program starts
    // and as it opens them.
    void whatWasLeftWiderIsNarrowed()
    {
        QVERIFY2(m_flow->start(QStringList{u"market"_qs}), qPrintable(m_flow->error()));
        QString failed = fileCallout(m_flow->app());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QStringList made = everythingInOwnFolders();
        for (const QString& path : made)
            QVERIFY(::chmod(QFile::encodeName(path).constData(), S_ISDIR(modeOf(path)) ? 0755 : 0644) == 0);
        QVERIFY(!widerThanTheOwners(made).isEmpty());

        QVERIFY2(m_flow->restart(), qPrintable(m_flow->error()));
        failed = fileCallout(m_flow->app());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // The own folders, the database and its journal files, the log.
        QStringList opened = databasesIn(everythingInOwnFolders());
        QVERIFY2(!opened.isEmpty(), qPrintable(everythingInOwnFolders().join(u'\n')));
        opened << WibbeltLogger::logFilePath();
        for (const QString& own : ownFolders())
            if (QFileInfo::exists(own))
                opened << own;
        QCOMPARE(widerThanTheOwners(opened), QStringList());
        QVERIFY2(m_flow->app().stop(), qPrintable(m_flow->app().exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
    mode_t m_umask = 022;
};

TAVRIN_TEST(OwnFilesFlowTest)
#include "OwnFilesFlowTest.moc"

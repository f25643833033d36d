/*
 * Runs project discovery on real folders below the test home and checks which repositories it
 * lists, with which names and ids, and what it reports about folders it cannot search. One tree,
 * built before the first test and only read afterwards, serves the tests of finding and of folder
 * problems. Tests that need odd folder names build their own roots beside it, so their
 * repositories never turn up in another test's list. A slot ending in _data fills the rows, and
 * the slot of the same name without that ending runs once for each row.
 */
#include "Tavrin/Store/ProjectDiscovery.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "tests/support/GitRepo.h"
#include "tests/support/InvisibleCharacters.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <sys/stat.h>

using namespace tavrin;
using projectDiscovery::DiscoveredProject;

namespace {

// Keeps the order of the projects, so comparing the result with a list checks order as well as
// content.
QStringList paths(const std::vector<DiscoveredProject>& projects)
{
    QStringList out;
    for (const auto& project : projects)
        out << project.path;
    return out;
}

} // namespace

class ProjectDiscoveryTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the other slots. The tree has a repository directly in dev,
    // one a level deeper in a group, one that is itself used as a watch folder, and a folder with
    // none. The GitRepo objects end with their statements, but the tests rely on the repositories
    // staying on disk.
    void initTestCase()
    {
        m_root = test::homeDir() + QStringLiteral("/discovery");
        test::GitRepo(m_root + QStringLiteral("/dev/alpha"));
        test::GitRepo(m_root + QStringLiteral("/dev/group/beta"));
        test::GitRepo(m_root + QStringLiteral("/solo"));
        test::writeFile(m_root + QStringLiteral("/dev/notes/readme.txt"), "no repository here");
    }

    void findsRepositoriesOfEnabledFolders()
    {
        WatchFolder dev = WatchFolder::create(m_root + QStringLiteral("/dev"));
        // solo does hold a repository, so only the switch can keep it out of the result.
        WatchFolder off = WatchFolder::create(m_root + QStringLiteral("/solo"));
        off.enabled = false;
        // A folder that is not on disk adds nothing and must not stop the search of the others.
        const WatchFolder missing = WatchFolder::create(m_root + QStringLiteral("/gone"));
        const auto found = projectDiscovery::discover({dev, off, missing}, {});
        QCOMPARE(paths(found),
                 (QStringList{m_root + QStringLiteral("/dev/alpha"), m_root + QStringLiteral("/dev/group/beta")}));
        QCOMPARE(found[0].name, QStringLiteral("alpha"));
    }

    void aFolderThatIsARepositoryIsOneProjectWithTheFoldersId()
    {
        const WatchFolder solo = WatchFolder::create(m_root + QStringLiteral("/solo"));
        const auto found = projectDiscovery::discover({solo}, {});
        QCOMPARE(found.size(), size_t(1));
        // When the watch folder is the repository itself, the project takes over the folder's id
        // instead of getting a new one.
        QCOMPARE(found[0].id, solo.id);
        QCOMPARE(found[0].name, QStringLiteral("solo"));
    }

    void idsLastWhileThePathStays()
    {
        const WatchFolder dev = WatchFolder::create(m_root + QStringLiteral("/dev"));
        const auto first = projectDiscovery::discover({dev}, {});
        // The earlier list passed as second argument is where lasting ids come from. A caller that
        // drops it gets new ids for the same paths, as the search with an empty list below shows.
        const auto again = projectDiscovery::discover({dev}, first);
        QCOMPARE(again, first);
        const auto fresh = projectDiscovery::discover({dev}, {});
        QVERIFY(fresh[0].id != first[0].id);
    }

    void overlappingFoldersListARepositoryOnce()
    {
        const WatchFolder outer = WatchFolder::create(m_root);
        const WatchFolder inner = WatchFolder::create(m_root + QStringLiteral("/dev"));
        const WatchFolder solo = WatchFolder::create(m_root + QStringLiteral("/solo"));
        // Each repository is covered by two of the three folders: alpha and beta by inner and
        // outer, solo by outer and by itself. Six possible finds must come down to three.
        const auto found = projectDiscovery::discover({inner, outer, solo}, {});
        QCOMPARE(paths(found),
                 (QStringList{m_root + QStringLiteral("/dev/alpha"), m_root + QStringLiteral("/dev/group/beta"),
                              m_root + QStringLiteral("/solo")}));
    }

    void dueScans_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<qint64>("minutesAgo"); // negative: in the future; 0: never scanned
        QTest::addColumn<bool>("due");
        // A configuration that was never scanned is otherwise due, so this row shows that the main
        // switch wins.
        QTest::newRow("switched off, never scanned") << false << true << qint64(0) << false;
        QTest::newRow("no folder") << true << false << qint64(0) << false;
        QTest::newRow("on with a folder, never scanned") << true << true << qint64(0) << true;
        // 1439 minutes is one short of the interval of 1440. The next row sits exactly on it and
        // is due, so the limit is inclusive.
        QTest::newRow("23 h 59 min ago") << true << true << qint64(23 * 60 + 59) << false;
        QTest::newRow("24 h ago") << true << true << qint64(24 * 60) << true;
        // Minus 600 minutes puts the last scan ten hours after now. Such a date counts as not yet
        // due, not as never scanned.
        QTest::newRow("in the future") << true << true << qint64(-600) << false;
    }
    void dueScans()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, withFolder);
        QFETCH(qint64, minutesAgo);
        QFETCH(bool, due);
        // A fixed time in UTC keeps the rows at the limit independent of the clock and of daylight
        // saving.
        const QDateTime now = QDateTime(QDate(2026, 2, 2), QTime(8, 0), Qt::UTC);
        WibbeltConfig config;
        config.isEnabled = enabled;
        config.scanIntervalHours = 24;
        if (withFolder) {
            WatchFolder off = WatchFolder::create(QStringLiteral("/p"));
            off.enabled = false; // a switched-off folder still counts as one
            config.watchedFolders.push_back(off);
        }
        // Zero leaves lastScanDate unset, which is how a configuration says it was never scanned.
        // For the row in the future the two minus signs cancel: -(-600) * 60 adds 36000 seconds.
        if (minutesAgo != 0)
            config.lastScanDate = now.addSecs(-minutesAgo * 60);
        QCOMPARE(projectDiscovery::shouldScan(config, now), due);
    }

    // The folders the user named that cannot be searched, each said by name; a switched-off
    // folder is nobody's concern.
    void foldersThatCannotBeSearchedAreNamed_data()
    {
        QTest::addColumn<QStringList>("folders"); // below the root; "-" first: switched off
        QTest::addColumn<QString>("status"); // "ROOT" for the root; empty: none
        QTest::newRow("all there") << QStringList{"dev", "solo"} << QString();
        QTest::newRow("missing") << QStringList{
            "dev", "gone"} << QStringLiteral("⚠️ Watch folder ROOT/gone does not exist — nothing found there");
        QTest::newRow("a file")
            << QStringList{"dev/notes/readme.txt"}
            << QStringLiteral("⚠️ Watch folder ROOT/dev/notes/readme.txt is not a folder — nothing found there");
        // Several problems share one line: the warning sign and "Watch folder" open it once, " · "
        // parts the folders, and the ending stands once for all. The order is that of the watch
        // folders.
        QTest::newRow("both") << QStringList{"gone", "dev/notes/readme.txt"}
                              << QStringLiteral(
                                     "⚠️ Watch folder ROOT/gone does not exist · ROOT/dev/notes/readme.txt "
                                     "is not a folder — nothing found there");
        QTest::newRow("switched off") << QStringList{"-gone"} << QString();
    }
    void foldersThatCannotBeSearchedAreNamed()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, status);
        std::vector<WatchFolder> watched;
        for (const QString& name : folders) {
            // The bool serves as the number of characters to remove: "-gone" loses one and becomes
            // "gone", while "gone" loses none.
            WatchFolder folder = WatchFolder::create(m_root + u'/' + QString(name).remove(0, name.startsWith(u'-')));
            folder.enabled = !name.startsWith(u'-');
            watched.push_back(folder);
        }
        // No problem means no value at all, not an empty text, so an empty status in the row turns
        // into nullopt here.
        const std::optional<QString> expected = status.isEmpty()
            ? std::nullopt
            : std::optional(QString(status).replace(QStringLiteral("ROOT"), m_root));
        QCOMPARE(projectDiscovery::folderProblems(watched), expected);
    }

    // A name's controls and direction marks show as "\\uXXXX": a turned "ahpla" is no second
    // "alpha".
    void namesShowTheirHiddenCharacters_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << u"alpha"_qs << u"alpha"_qs;
        QTest::newRow("letters beyond ASCII") << u"über-ŝajno"_qs << u"über-ŝajno"_qs;
        // The first text holds the real character, the second a backslash followed by its code as
        // plain text.
        QTest::newRow("right-to-left override") << u"\u202Eahpla"_qs << u"\\u202Eahpla"_qs;
        QTest::newRow("embedding and pop") << u"a\u202Blpha\u202C"_qs << u"a\\u202Blpha\\u202C"_qs;
        QTest::newRow("isolates") << u"\u2066alpha\u2069"_qs << u"\\u2066alpha\\u2069"_qs;
        QTest::newRow("direction marks") << u"al\u200Epha\u200F"_qs << u"al\\u200Epha\\u200F"_qs;
        QTest::newRow("Arabic letter mark") << u"\u061Calpha"_qs << u"\\u061Calpha"_qs;
        // The escape is padded to four upper-case hex digits, so 0xA shows as 000A.
        QTest::newRow("line feed") << u"al\npha"_qs << u"al\\u000Apha"_qs;
        // These characters stand at the end of the name, where a reader would miss them most
        // easily. The expected text comes from the test support, not from discovery.
        for (const auto& [what, characters] : test::invisible::namedCases())
            QTest::newRow(qPrintable(what))
                << u"alpha"_qs + characters << test::invisible::shownAs(u"alpha"_qs + characters);
    }
    void namesShowTheirHiddenCharacters()
    {
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        // Each row gets a root of its own, named after its tag, as in "line-feed". With a shared
        // root the repositories of earlier rows would be found too and the count of one would
        // fail.
        const QString root = test::homeDir() + QStringLiteral("/shown/")
            + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        test::GitRepo(root + u'/' + folder);
        const auto found = projectDiscovery::discover({WatchFolder::create(root)}, {});
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(found[0].name, shown);
        // Only the name is escaped. The path keeps the real characters, or it would no longer lead
        // to the folder.
        QCOMPARE(found[0].path, root + u'/' + folder);
    }

    // Every default-ignorable code point shows as its escape in the list.
    void everyDefaultIgnorableCodePointShows()
    {
        const QString root = test::homeDir() + QStringLiteral("/ignorable");
        const QStringList names = test::invisible::namesHolding(test::invisible::defaultIgnorable(), u"ignorable"_qs);
        // An empty .git folder is enough for discovery to take its parent for a repository, so no
        // real one is needed for each of the many names.
        for (const QString& name : names)
            QVERIFY(QDir().mkpath(root + u'/' + name + u"/.git"_qs));
        QStringList shown;
        for (const auto& project : projectDiscovery::discover({WatchFolder::create(root)}, {}))
            shown << project.name;
        // Checked before the names, because the loop below would not notice a surplus entry.
        QCOMPARE(shown.size(), names.size());
        for (const QString& name : names)
            QVERIFY2(shown.contains(test::invisible::shownAs(name)), qPrintable(test::invisible::shownAs(name)));
    }

    // A folder whose name is not UTF-8 cannot be opened under the name it reads as: the user
    // is told it was left out, whether it stands in the watch folder or in a group inside it.
    void foldersNamedOutsideUtf8AreSaidToBeLeftOut()
    {
        const QString root = test::homeDir() + QStringLiteral("/bytes");
        test::GitRepo(root + QStringLiteral("/alpha"));
        // mkdir creates no parents, so the group must exist before the folder inside it.
        QDir().mkpath(root + QStringLiteral("/group"));
        // The names are joined as bytes and handed to mkdir directly, since a QString cannot carry
        // bytes that are not valid UTF-8 through to the file system unchanged.
        for (const QByteArray& name : {QByteArray("/caf\xE9"), QByteArray("/group/\xFF\xFEx")})
            QVERIFY(::mkdir(QFile::encodeName(root).append(name).constData(), 0700) == 0);
        const std::vector<WatchFolder> watched{WatchFolder::create(root)};
        QCOMPARE(paths(projectDiscovery::discover(watched, {})), QStringList{root + QStringLiteral("/alpha")});
        // Each byte that cannot be decoded shows as one U+FFFD: one for E9, two for FF FE. Neither
        // folder holds a repository, yet both are reported. The fallback "none" makes a missing
        // message readable when the comparison fails.
        QCOMPARE(projectDiscovery::folderProblems(watched).value_or(u"none"_qs),
                 (u"⚠️ Folder name not UTF-8: "_qs + root + u"/caf\uFFFD, "_qs + root
                  + u"/group/\uFFFD\uFFFDx — not listed"_qs));
    }

private:
    // Has no slash at its end; the tests put one before whatever they append.
    QString m_root;
};

TAVRIN_TEST(ProjectDiscoveryTest)
#include "ProjectDiscoveryTest.moc"

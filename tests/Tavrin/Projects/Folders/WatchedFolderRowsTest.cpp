/*
 * Checks the plain functions behind the Watched Folders pane, without a widget or a store: project
 * counts, row contents, the adviser setting, vault lines and the settings section's summary. Most
 * slots are table-driven and feed folders built by the helpers below into one function, comparing
 * the returned values. The helpers give folders predictable ids, so that counts keyed by id can be
 * written in a table as list positions. The adviser slot differs in that it changes a
 * configuration in place and looks at what was stored. Shortening a path by the home folder is
 * checked on its own at the end.
 */
#include "Tavrin/Projects/WatchedFolderRows.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "common/AbbreviatedPath.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Folders with ids made from their place in the list, so that a table can name them.
std::vector<WatchFolder> rowsTestFolders(const QStringList& paths, const QList<bool>& enabled = {})
{
    std::vector<WatchFolder> folders;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        WatchFolder folder = WatchFolder::create(paths[index]);
        // Counting starts at 1 because a QUuid made only of zeros is the null id. The first folder
        // gets 1, the second 2, so ids stay distinct within one list.
        folder.id = QUuid(uint(index + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        // Places beyond the end of the list count as switched on, so an empty list means that all
        // folders are on.
        folder.enabled = enabled.value(index, true);
        folders.push_back(folder);
    }
    return folders;
}

// The ids are random because the tests here match projects to folders by path alone.
std::vector<FolderCache> rowsTestProjects(const QStringList& paths)
{
    std::vector<FolderCache> projects;
    for (const QString& path : paths) {
        FolderCache project;
        project.id = QUuid::createUuid();
        project.path = path;
        projects.push_back(project);
    }
    return projects;
}

// The counts as "<folder index>:<count>", by folder order.
QStringList rowsTestCounts(const std::vector<WatchFolder>& folders, const QHash<QUuid, qint64>& counts)
{
    // Walks the folders instead of the hash, whose order is not fixed. A folder without an entry
    // leaves no text, so a missing count stays distinct from a count of 0, which would read "1:0".
    QStringList out;
    for (size_t index = 0; index < folders.size(); ++index)
        if (counts.contains(folders[index].id))
            out << QString::number(index) + u':' + QString::number(counts.value(folders[index].id));
    return out;
}

} // namespace

// The Watched Folders pane's rows, counts and vault lines.
class WatchedFolderRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void projectsCountForTheFirstFolderTheyLieIn_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QStringList>("counts");
        QTest::newRow("no folders") << QStringList() << QList<bool>() << QStringList{"/work/code/a"} << QStringList();
        QTest::newRow("one project") << QStringList{"/work/code"} << QList<bool>() << QStringList{"/work/code/a"}
                                     << QStringList{"0:1"};
        QTest::newRow("a folder without projects has no entry")
            << QStringList{"/work/code", "/work/empty"} << QList<bool>()
            << QStringList{"/work/code/a", "/work/code/b", "/elsewhere/c"} << QStringList{"0:2"};
        // "/work/code-old/app" begins with the text "/work/code" but does not lie in that folder.
        // Comparing bare prefixes would wrongly give "0:1".
        QTest::newRow("a shared prefix is not a parent") << QStringList{"/work/code", "/work/code-old"} << QList<bool>()
                                                         << QStringList{"/work/code-old/app"} << QStringList{"1:1"};
        // Only what lies below a folder counts, so a project at the very same path yields no
        // entry.
        QTest::newRow("the folder itself does not count")
            << QStringList{"/work/code"} << QList<bool>() << QStringList{"/work/code"} << QStringList();
        // The first folder is the project itself and is passed over; the search goes on to
        // "/work/dev", which really contains it.
        QTest::newRow("a project that is one folder counts for the next that holds it")
            << QStringList{"/work/dev/clients", "/work/dev"} << QList<bool>() << QStringList{"/work/dev/clients"}
            << QStringList{"1:1"};
        // List order decides between nested folders, not depth. With the next row, which swaps the
        // two, the count lands on index 0 both times, and a project is never counted twice.
        QTest::newRow("nested: the outer folder listed first takes it")
            << QStringList{"/work/dev", "/work/dev/clients"} << QList<bool>() << QStringList{"/work/dev/clients/x"}
            << QStringList{"0:1"};
        QTest::newRow("nested: the inner folder listed first takes it")
            << QStringList{"/work/dev/clients", "/work/dev"} << QList<bool>() << QStringList{"/work/dev/clients/x"}
            << QStringList{"0:1"};
        // Being switched off does not matter for counting; the function goes by the path alone.
        QTest::newRow("a switched-off folder counts what lies in it")
            << QStringList{"/work/off", "/work/code"} << QList<bool>{false, true}
            << QStringList{"/work/off/a", "/work/code/b"} << QStringList{"0:1", "1:1"};
        // The slash at the end must not be doubled when paths are compared, or "/work/code//"
        // would match nothing.
        QTest::newRow("a folder written with a trailing slash")
            << QStringList{"/work/code/"} << QList<bool>() << QStringList{"/work/code/a"} << QStringList{"0:1"};
    }
    void projectsCountForTheFirstFolderTheyLieIn()
    {
        QFETCH(QStringList, folders);
        QFETCH(QList<bool>, enabled);
        QFETCH(QStringList, projects);
        QFETCH(QStringList, counts);
        const std::vector<WatchFolder> watched = rowsTestFolders(folders, enabled);
        QCOMPARE(rowsTestCounts(watched, watchedFolders::projectCounts(watched, rowsTestProjects(projects))), counts);
    }

    void rowsShowEachFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<std::optional<bool>>("advisorOff");
        QTest::addColumn<int>("projects");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("countLine"); // empty: no count line
        QTest::addColumn<bool>("advisorAllowed");
        QTest::newRow("on, three projects") << "/home/me/dev" << true << std::optional<bool>() << 3 << "dev"
                                            << "folder.fill"
                                            << "3 projects discovered" << true;
        // The count line has one fixed form, so a single project reads "1 projects". An adviser
        // value stored as false allows just as an absent one does.
        QTest::newRow("one project keeps the plural")
            << "/home/me/dev" << true << std::optional<bool>(false) << 1 << "dev"
            << "folder.fill"
            << "1 projects discovered" << true;
        // The trailing slash does not end up in the name, and a count of 0 gives no line instead
        // of "0 projects discovered".
        QTest::newRow("off, none, adviser forbidden")
            << "/home/me/clients/" << false << std::optional<bool>(true) << 0 << "clients"
            << "folder.slash"
            << "" << false;
        // The root has no last path part to use as a name, so the whole path stands in for it.
        QTest::newRow("the root keeps its path as name") << "/" << true << std::optional<bool>() << 0 << "/"
                                                         << "folder.fill"
                                                         << "" << true;
    }
    void rowsShowEachFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, enabled);
        QFETCH(std::optional<bool>, advisorOff);
        QFETCH(int, projects);
        QFETCH(QString, name);
        QFETCH(QString, symbol);
        QFETCH(QString, countLine);
        QFETCH(bool, advisorAllowed);
        std::vector<WatchFolder> folders = rowsTestFolders({path}, {enabled});
        folders.front().advisorOff = advisorOff;
        // Makes the wanted number of projects below the folder: "/home/me/dev" with 3 gives p0, p1
        // and p2 under it. A slash is added only where the path does not end in one, as
        // "/home/me/clients/" does.
        QStringList inside;
        for (int n = 0; n < projects; ++n)
            inside << (path.endsWith(u'/') ? path : path + u'/') + u"p"_qs + QString::number(n);
        const auto rows = watchedFolders::rows(folders, rowsTestProjects(inside));
        QCOMPARE(rows.size(), size_t(1));
        const watchedFolders::FolderRow& row = rows.front();
        QCOMPARE(row.id, folders.front().id);
        QCOMPARE(row.path, path);
        QCOMPARE(row.name, name);
        QCOMPARE(row.enabled, enabled);
        QCOMPARE(row.symbol, symbol);
        QCOMPARE(row.countLine.value_or(QString()), countLine);
        // The line above treats a missing count line and an empty one alike; this one insists that
        // it is missing.
        QCOMPARE(row.countLine.has_value(), !countLine.isEmpty());
        QCOMPARE(row.advisorAllowed, advisorAllowed);
    }

    void rowsKeepTheStoredOrder()
    {
        // The names are in reverse alphabetical order, so any sorting by path or name would swap
        // the rows and fail.
        const auto folders = rowsTestFolders({"/z/last-added-first", "/a/second"});
        const auto rows = watchedFolders::rows(folders, {});
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].name, QStringLiteral("last-added-first"));
        QCOMPARE(rows[1].name, QStringLiteral("second"));
    }

    void theAdviserIsForbiddenWithTrueAndAllowedByClearing()
    {
        WibbeltConfig config;
        config.watchedFolders = rowsTestFolders({"/work/a", "/work/b"});
        const QUuid second = config.watchedFolders[1].id;
        // The argument says whether the adviser is allowed, while the field says whether it is
        // off: false is stored as true. Only the folder with the given id may change.
        watchedFolders::setAdvisor(config, second, false);
        QCOMPARE(config.watchedFolders[1].advisorOff, std::optional<bool>(true));
        QCOMPARE(config.watchedFolders[0].advisorOff, std::optional<bool>());
        QVERIFY(!watchedFolders::advisorAllowed(config.watchedFolders[1]));
        watchedFolders::setAdvisor(config, second, true);
        // Allowing again removes the value instead of storing false, which returns the folder to
        // its initial state.
        QCOMPARE(config.watchedFolders[1].advisorOff, std::optional<bool>());
        QVERIFY(watchedFolders::advisorAllowed(config.watchedFolders[1]));

        // Whole folders are compared, so an unknown id must neither alter a field nor add an
        // entry.
        const std::vector<WatchFolder> before = config.watchedFolders;
        watchedFolders::setAdvisor(config, QUuid::createUuid(), false);
        QCOMPARE(config.watchedFolders, before);
    }

    void vaultLines_data()
    {
        QTest::addColumn<std::optional<QString>>("vaultPath");
        QTest::addColumn<QString>("pathLine");
        QTest::addColumn<bool>("offersReset");
        QTest::newRow("never chosen") << std::optional<QString>() << "No vault found — choose its folder." << false;
        // An empty path reads like no vault, but something is stored, so clearing it is still
        // offered. The reset therefore depends on whether a value is present, not on the line
        // shown.
        QTest::newRow("chosen as empty text")
            << std::optional<QString>(u""_qs) << "No vault found — choose its folder." << true;
        QTest::newRow("chosen") << std::optional<QString>(u"/home/me/Notes"_qs) << "/home/me/Notes" << true;
    }
    void vaultLines()
    {
        QFETCH(std::optional<QString>, vaultPath);
        QFETCH(QString, pathLine);
        QFETCH(bool, offersReset);
        WibbeltConfig config;
        config.vaultPath = vaultPath;
        QCOMPARE(watchedFolders::vaultPathLine(watchedFolders::vaultRoot(config)), pathLine);
        QCOMPARE(watchedFolders::offersVaultReset(config), offersReset);
    }

    void theWriteBackLineShowsOnlyWhileWritingIsOn_data()
    {
        QTest::addColumn<bool>("writeEnabled");
        QTest::addColumn<std::optional<QString>>("summary");
        QTest::addColumn<std::optional<QString>>("line");
        const std::optional<QString> summary(u"9:41 AM: updated 2 project notes, filed 1 callout"_qs);
        // An earlier result is hidden once writing is off, even though the summary is still handed
        // in.
        QTest::newRow("off with an earlier summary") << false << summary << std::optional<QString>();
        QTest::newRow("on before any write-back") << true << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("on after a write-back") << true << summary << std::optional<QString>(u"Last "_qs + *summary);
    }
    void theWriteBackLineShowsOnlyWhileWritingIsOn()
    {
        QFETCH(bool, writeEnabled);
        QFETCH(std::optional<QString>, summary);
        QFETCH(std::optional<QString>, line);
        QCOMPARE(watchedFolders::lastWriteBack(writeEnabled, summary), line);
    }

    void theWriteNoteFollowsTheSwitch()
    {
        // Only a telling part of each wording is checked, so the rest of the notes can be reworded
        // without touching this test.
        QVERIFY(watchedFolders::vaultWriteNote(false).startsWith(u"Tavrin only reads the vault"_qs));
        QVERIFY(watchedFolders::vaultWriteNote(true).contains(u"00 Eingang"_qs));
    }

    // The section's row in the settings list: the first paths inside the home folder from "~".
    void sectionLine_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("text");
        QTest::newRow("no folder") << QStringList() << u"No folder yet"_qs;
        QTest::newRow("one folder") << QStringList{u"/home/ada/code"_qs} << u"~/code"_qs;
        // Two paths are the most that are written out, so nothing is left over to count.
        QTest::newRow("two folders, no count")
            << QStringList{u"/home/ada/code"_qs, u"/srv/repos"_qs} << u"~/code · /srv/repos"_qs;
        // Two of five paths are shown and 5 - 2 = 3 remain, hence "+3". The home folder itself
        // becomes "~", while "/home/adam/x" stays whole because "adam" merely starts like "ada".
        QTest::newRow("five folders: two and the rest counted")
            << QStringList{u"/home/ada"_qs, u"/home/adam/x"_qs, u"/c"_qs, u"/d"_qs, u"/e"_qs}
            << u"~ · /home/adam/x · +3"_qs;
    }
    void sectionLine()
    {
        QFETCH(QStringList, paths);
        WibbeltConfig config;
        config.watchedFolders = rowsTestFolders(paths);
        // The home folder is passed in, so the expected "~" does not depend on the machine running
        // the test.
        const SettingsSection section = watchedFolders::section(u"/home/ada"_qs);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{section.raw, section.title, section.symbol}),
                 (QStringList{u"Überwachte Folder"_qs, u"Watched Folders"_qs, u"folder"_qs}));
        QCOMPARE(section.order, 20);
        QTEST(section.summary(config), "text");
    }

    void abbreviatedPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inside home") << u"/home/ada/code"_qs << u"/home/ada"_qs << u"~/code"_qs;
        QTest::newRow("home itself") << u"/home/ada"_qs << u"/home/ada"_qs << u"~"_qs;
        // Home must end at a path separator to count as a parent; otherwise this would become
        // "~m/x".
        QTest::newRow("a longer name beside home") << u"/home/adam/x"_qs << u"/home/ada"_qs << u"/home/adam/x"_qs;
        // With "/" as home, any absolute path would lie inside it, so the path is left as it is.
        QTest::newRow("home is the root") << u"/srv"_qs << u"/"_qs << u"/srv"_qs;
        // An empty home is a prefix of any text, so it too must leave the path unchanged.
        QTest::newRow("no home") << u"/srv"_qs << QString() << u"/srv"_qs;
    }
    void abbreviatedPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, home);
        // The namespace is spelled out because the slot has the same name and would hide the
        // function inside this class.
        QTEST(tavrin::abbreviatedPath(path, home), "shown");
    }
};

TAVRIN_TEST(WatchedFolderRowsTest)

#include "WatchedFolderRowsTest.moc"

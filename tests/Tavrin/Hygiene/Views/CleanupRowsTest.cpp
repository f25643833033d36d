/*
 * Checks the texts and buttons that CleanupRows derives from clean-up entries, without a store, a
 * page or Docker. Small builders make a cloud trace and a Docker trace, and data tables vary one
 * property at a time: link, command, foreign project, containers, and volumes that may or may not
 * be removed. The same properties decide both the buttons of a trace and whether a removal
 * question exists, so the action table and the question table have to be kept in step.
 */
#include "Tavrin/Hygiene/Views/CleanupRows.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// Makes the two types known to Qt's meta-type system, so that the data tables can hold them as
// columns and QFETCH can read them back.
Q_DECLARE_METATYPE(tavrin::CleanupEntry)
Q_DECLARE_METATYPE(tavrin::CloudTrace)

namespace {

// Without arguments the trace has neither link nor command, which leaves just the two ways of
// ticking it off.
CloudTrace fly(std::optional<QString> link = std::nullopt, std::optional<QString> command = std::nullopt)
{
    return {.provider = u"Fly.io"_qs,
            .detail = u"App “shop-api”"_qs,
            .ref = u"shop-api"_qs,
            .action = u"Delete the app and its volumes"_qs,
            .link = std::move(link),
            .command = std::move(command)};
}

// The command is filled in for each trace made here, so whether "Copy Command" appears depends on
// the containers, the volumes and the last flag.
CloudTrace compose(QStringList containers, QStringList volumes, bool volumesRemovable)
{
    return {.provider = u"Docker"_qs,
            .detail = u"Compose project “shop”"_qs,
            .ref = u"shop"_qs,
            .action = u"Local, but without a Trash — volumes hold data"_qs,
            .command = u"docker compose -p shop down"_qs,
            .docker = DockerRefs{u"com.docker.compose.project"_qs, u"shop"_qs, std::move(containers),
                                 std::move(volumes), volumesRemovable}};
}

// Keeps the buttons in their order, so a test on the captions also fixes which button comes first.
QStringList captions(const ListRow& row)
{
    QStringList shown;
    for (const RowAction& action : row.actions)
        shown << action.caption;
    return shown;
}

} // namespace

class CleanupRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void subtitles_data()
    {
        QTest::addColumn<CleanupEntry>("entry");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("before the deletion, one trace")
            << CleanupEntry{.projectName = u"shop"_qs, .projectPath = u"/w/shop"_qs, .traces = {fly()}}
            << u"not deleted yet · 1 trace"_qs;
        // The three traces are identical and still count as three: the subtitle counts traces and
        // does not merge equal ones.
        QTest::newRow("deleted, foreign, three traces")
            << CleanupEntry{.projectName = u"shop"_qs,
                            .projectPath = u"/w/shop"_qs,
                            .deletedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC),
                            .foreign = true,
                            .traces = {fly(), fly(), fly()}}
            << u"deleted Mar 5, 2026 · 3 traces · someone else’s repo"_qs;
    }
    void subtitles()
    {
        QFETCH(CleanupEntry, entry);
        QFETCH(QString, subtitle);
        QCOMPARE(CleanupRows::subtitle(entry), subtitle);
        const std::vector<ListRow> rows = CleanupRows::listRows(CleanupList{.entries = {entry}});
        // The route is "clean:" followed by the project's full path. That path later comes back
        // from the route, which is why insideWatchFolder() has to judge it.
        QCOMPARE(rows.front().route, u"clean:/w/shop"_qs);
    }

    void emptyList()
    {
        // An empty list still yields one row with a message. It must not be selectable, because
        // there is no project behind it to open.
        const std::vector<ListRow> rows = CleanupRows::listRows({});
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows.front().title, u"Nothing left to clear."_qs);
        QVERIFY(!rows.front().selectable());
    }

    // A route's path counts only inside a watch folder, and only in its plain form.
    void insideWatchFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("a project") << u"/home/u/code/shop"_qs << true;
        QTest::newRow("the watch folder itself") << u"/home/u/code"_qs << false;
        // "/home/u/codex" begins with the same characters as "/home/u/code", so a bare prefix test
        // would let it in; the match has to end at a slash.
        QTest::newRow("a neighbour with the same start") << u"/home/u/codex/shop"_qs << false;
        QTest::newRow("out through ..") << u"/home/u/code/../.ssh"_qs << false;
        QTest::newRow("a doubled slash") << u"/home/u/code//shop"_qs << false;
        QTest::newRow("relative") << u"code/shop"_qs << false;
        QTest::newRow("elsewhere") << u"/etc/passwd"_qs << false;
    }
    void insideWatchFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        // Two special watch folders at once. The trailing slash of the first must not stop
        // "/home/u/code/shop" from matching, and the second, the root, must not count at all:
        // "/etc/passwd" lies under "/" and is still expected to be outside.
        QCOMPARE(CleanupRows::insideWatchFolder(path, {u"/home/u/code/"_qs, u"/"_qs}), inside);
    }

    void traceActions_data()
    {
        QTest::addColumn<CloudTrace>("trace");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QStringList>("actions");
        const QString done = u"Done"_qs;
        const QString notNeeded = u"Not Needed"_qs;
        QTest::newRow("link and command") << fly(u"https://fly.io/apps/shop-api"_qs, u"fly apps destroy shop-api"_qs)
                                          << false << QStringList{u"Open"_qs, u"Copy Command"_qs, done, notNeeded};
        // Text that is no address gets no "Open" button, so a broken link does not lead to a
        // button that goes nowhere.
        QTest::newRow("a link that is no address") << fly(u"not a link"_qs) << false << QStringList{done, notNeeded};
        QTest::newRow("foreign: only ticking off")
            << fly(u"https://fly.io/apps/shop-api"_qs, u"fly apps destroy shop-api"_qs) << true
            << QStringList{done, notNeeded};
        // The containers can go even though the volume has to stay, so the removal is offered.
        // "Remove…" takes the place of "Copy Command", although the trace has a command as well.
        QTest::newRow("docker containers: removed here") << compose({u"shop-web-1"_qs}, {u"shop_db"_qs}, false) << false
                                                         << QStringList{u"Remove…"_qs, done, notNeeded};
        QTest::newRow("docker volumes that may go")
            << compose({}, {u"shop_db"_qs}, true) << false << QStringList{u"Remove…"_qs, done, notNeeded};
        // No containers and no removable volume leave nothing to remove from here, so the row
        // falls back to the command for the user to run.
        QTest::newRow("docker volumes shared with another folder")
            << compose({}, {u"shop_db"_qs}, false) << false << QStringList{u"Copy Command"_qs, done, notNeeded};
        QTest::newRow("foreign docker") << compose({u"shop-web-1"_qs}, {}, false) << true
                                        << QStringList{done, notNeeded};
    }
    void traceActions()
    {
        QFETCH(CloudTrace, trace);
        QFETCH(bool, foreign);
        QFETCH(QStringList, actions);
        const std::vector<ListRow> rows = CleanupRows::traceRows(CleanupEntry{
            .projectName = u"shop"_qs, .projectPath = u"/w/shop"_qs, .foreign = foreign, .traces = {trace}});
        // The key has to be the trace's id, because the page receives it back with the chosen
        // action and finds the trace by it.
        QCOMPARE(rows.front().key, trace.id());
        QCOMPARE(rows.front().title, trace.provider + u": "_qs + trace.detail);
        QCOMPARE(captions(rows.front()), actions);
    }

    void dockerQuestion_data()
    {
        QTest::addColumn<CloudTrace>("trace");
        QTest::addColumn<QString>("detail"); // "-": no question at all
        // The volume exists but may not be removed, so the question does not mention it; it names
        // just what a confirmation would delete.
        QTest::newRow("containers, volumes kept")
            << compose({u"shop-web-1"_qs, u"shop-db-1"_qs}, {u"shop_db"_qs}, false)
            << u"Containers: shop-web-1, shop-db-1"_qs;
        QTest::newRow("containers and volumes")
            << compose({u"shop-web-1"_qs}, {u"shop_db"_qs, u"shop_cache"_qs}, true)
            << u"Containers: shop-web-1\nVolumes (data, no Trash): shop_db, shop_cache"_qs;
        QTest::newRow("volumes alone") << compose({}, {u"shop_db"_qs}, true) << u"Volumes (data, no Trash): shop_db"_qs;
        // Matches the action table, where the same kind of trace has no "Remove…" button: with
        // nothing to delete there is no question either.
        QTest::newRow("volumes that may not go") << compose({}, {u"shop_db"_qs}, false) << u"-"_qs;
        QTest::newRow("no docker objects") << fly() << u"-"_qs;
    }
    void dockerQuestion()
    {
        QFETCH(CloudTrace, trace);
        QFETCH(QString, detail);
        // Here the project is "Shop" while the compose project is "shop". The question must use
        // the project's name.
        const CleanupEntry entry{.projectName = u"Shop"_qs, .projectPath = u"/w/shop"_qs, .traces = {trace}};
        const auto question = CleanupRows::dockerQuestion(entry, trace);
        QCOMPARE(question.has_value(), detail != u"-"_qs);
        if (question) {
            QCOMPARE(question->message, u"Remove the Docker leftovers of “Shop” permanently?"_qs);
            QCOMPARE(question->detail, detail);
        }
    }

    void pageTexts()
    {
        // The entry may be null, as when a project has nothing left to clear. The title then comes
        // from the last part of the path, and there is neither a date text nor a path line.
        const CleanupRows::Page none = CleanupRows::page(nullptr, u"/home/u/code/shop"_qs, u"/home/u"_qs);
        QCOMPARE(none.title, u"shop"_qs);
        QVERIFY(none.when.isEmpty());
        QVERIFY(!none.meta);
        const CleanupEntry entry{.projectName = u"Shop"_qs, .projectPath = u"/home/u/code/shop"_qs, .traces = {fly()}};
        const CleanupRows::Page found = CleanupRows::page(&entry, entry.projectPath, u"/home/u"_qs);
        QCOMPARE(found.when, u"not deleted yet"_qs);
        // With an entry, its own name wins over the folder's name: "Shop" instead of "shop".
        QCOMPARE(found.title, u"Shop"_qs);
        QCOMPARE(found.meta, std::optional(u"~/code/shop"_qs));
    }
};

TAVRIN_TEST(CleanupRowsTest)
#include "CleanupRowsTest.moc"

/*
 * Checks two helpers of the main lists: which row gets selected when a list is drawn, and which
 * project id belongs to a path. The selection rule is tested first as a pure function of the
 * current selection and the first row, then through selectFirst, which applies it to a
 * WibbeltStore. Ids are compared as text, because selections are routes held as optional strings.
 */
#include "Tavrin/MainWindow/ListHelpers.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

namespace {

using Route = std::optional<QString>;

// Only id and path matter to the lookup, so the name is the same for each project.
FolderCache helperProject(const char* uuid, const char* path)
{
    return {QUuid(QString::fromUtf8(uuid)), QStringLiteral("name"), QString::fromUtf8(path), std::nullopt, true};
}

} // namespace

class ListHelpersTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The column "set" is what has to be written to the selection; none there means leave it as it
    // is, not clear it.
    void firstRowSelection_data()
    {
        QTest::addColumn<Route>("selection");
        QTest::addColumn<Route>("first");
        QTest::addColumn<Route>("set");
        const Route none;
        const Route row = QStringLiteral("mac:memory");
        const Route other = QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
        QTest::newRow("nothing selected: the first row") << none << row << row;
        // The selected row need not belong to the list being drawn; any selection wins over the
        // first row.
        QTest::newRow("a selection of another list stays") << other << row << none;
        QTest::newRow("the first row itself selected") << row << row << none;
        QTest::newRow("an empty list leaves nothing selected") << none << none << none;
        // An empty list does not clear a selection either.
        QTest::newRow("a selection with an empty list stays") << other << none << none;
    }

    void firstRowSelection()
    {
        QFETCH(Route, selection);
        QFETCH(Route, first);
        QTEST(listHelpers::firstRowSelection(selection, first), "set");
    }

    // Rows that arrive after the page appeared are selected once drawn, unless the user chose
    // something meanwhile; a cleared selection takes the first row again at once.
    void selectFirstFollowsTheStore()
    {
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        // Counts change signals, so that a call which should do nothing can be told from one that
        // writes the same value again.
        QSignalSpy changes(&store, &WibbeltStore::changed);

        listHelpers::selectFirst(store, std::nullopt); // drawn empty
        QCOMPARE(store.state().mainSelection, Route());
        // Neither a selection nor a change signal: drawing an empty list leaves the store
        // untouched.
        QCOMPARE(changes.count(), 0);

        listHelpers::selectFirst(store, QStringLiteral("sim:A1")); // the rows arrived
        QCOMPARE(store.state().mainSelection, Route(QStringLiteral("sim:A1")));

        store.setMainSelection(QStringLiteral("goal:7"));
        // sim:B2 is now the first row, but goal:7 was chosen in between and stays.
        listHelpers::selectFirst(store, QStringLiteral("sim:B2")); // first row changed, selection kept
        QCOMPARE(store.state().mainSelection, Route(QStringLiteral("goal:7")));

        // Clearing makes the next selectFirst write again; the helper goes by the present
        // selection, not by whether it has run before.
        store.setMainSelection(std::nullopt);
        listHelpers::selectFirst(store, QStringLiteral("sim:B2"));
        QCOMPARE(store.state().mainSelection, Route(QStringLiteral("sim:B2")));
    }

    void projectId_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Route>("id");
        // The cache is built from lower-case ids, yet the result is upper case and without braces,
        // the form the selection routes use.
        QTest::newRow("exact path") << QStringLiteral("/home/u/code/beta")
                                    << Route(QStringLiteral("0B9D2C7E-51A1-4C3B-9C1E-7F00A2B4C6D8"));
        QTest::newRow("same path twice: the first in the cache")
            << QStringLiteral("/home/u/code/alpha") << Route(QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
        // Paths are compared as plain text, so slash, letter case and tilde each make a different
        // path.
        QTest::newRow("trailing slash finds nothing") << QStringLiteral("/home/u/code/beta/") << Route();
        QTest::newRow("other letter case finds nothing") << QStringLiteral("/home/u/code/Beta") << Route();
        QTest::newRow("tilde is not expanded") << QStringLiteral("~/code/beta") << Route();
    }

    void projectId()
    {
        QFETCH(QString, path);
        // The first and third project share a path; the lookup must stop at the first.
        const std::vector<FolderCache> projects{
            helperProject("e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "/home/u/code/alpha"),
            helperProject("0b9d2c7e-51a1-4c3b-9c1e-7f00a2b4c6d8", "/home/u/code/beta"),
            helperProject("11111111-2222-4333-8444-555555555555", "/home/u/code/alpha"),
        };
        QTEST(listHelpers::projectId(projects, path), "id");
    }
};

TAVRIN_TEST(ListHelpersTest)
#include "ListHelpersTest.moc"

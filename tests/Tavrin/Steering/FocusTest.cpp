/*
 * Checks which projects count as In Progress or in Focus, and how the Focus list is loaded,
 * limited and stored. The first tests call the FocusLists functions on hand-built items with a
 * fixed time. The later ones attach a FocusStore to a fixture's store, call setFocus() or
 * setInProgress(), and compare the paths in memory, the value under the defaults key and the
 * status line. That key is shared between tests, so it is cleared before each one. A test that
 * writes the key after its FocusStore exists has to call loadFocus() for the list to be taken up.
 */
#include "Tavrin/Steering/FocusLists.h"
#include "Tavrin/Steering/FocusStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Defaults.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;

namespace {

// One fixed time serves the list functions and the store's clock, so results don't depend on the
// day of the run. The stamps used in these tests all lie before it.
const QDateTime focusNow = test::at("2026-03-01T12:00:00Z");

// On Continue, In Progress since `since`.
SteeringItem working(const QString& name, const QString& since = QStringLiteral("2026-02-01T09:00:00Z"))
{
    test::Row row(name);
    row.decided(test::decision(Verdict::Weiter));
    row.item.inProgressSince = since;
    return row.item;
}

// Reduces items to their names in order, so a comparison checks selection and sorting together.
QStringList namesOf(const std::vector<SteeringItem>& items)
{
    QStringList names;
    for (const SteeringItem& item : items)
        names << item.name;
    return names;
}

// Focus entries are paths, not names. The prefix has to match the paths the row and folder
// fixtures give their projects, or the entries would count as stale.
QStringList pathsIn(const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names)
        paths << QStringLiteral("/work/projects/") + name;
    return paths;
}

// A project in the store's cache: on Continue and In Progress unless told otherwise.
FolderCache cachedWork(const QString& name, bool inProgress = true, Verdict verdict = Verdict::Weiter,
                       bool frozen = false)
{
    // Without inProgress the stamp stays unset, which differs from a project that has one but is
    // parked or frozen.
    return test::folder(name, [&](WibbeltData& data) {
        data.decision = test::decision(verdict);
        data.frozen = frozen;
        if (inProgress)
            data.inProgressSince = QStringLiteral("2026-02-01T09:00:00Z");
    });
}

// A store with both steering stores attached, filled with given projects. Members are initialised
// in the order of declaration, so the fixture has to stay first: the two references are taken from
// its store.
struct FocusSlice {
    test::StoreFixture fixture;
    SteeringStore& steering = fixture.store().attach<SteeringStore>();
    FocusStore& focus = fixture.store().attach<FocusStore>();

    explicit FocusSlice(std::vector<FolderCache> projects)
    {
        // The clock is set before the folders, so anything worked out from them already sees the
        // fixed time.
        fixture.store().setClock([] { return focusNow; });
        fixture.store().setCachedFolders(std::move(projects));
    }
    // Looks the project up in the steering rows and returns the first with that name. An unknown
    // name gives a null id rather than a failure, so a misspelt name shows only in later checks.
    QUuid idOf(const QString& name) const
    {
        for (const SteeringItem& item : steering.rows().steeringItems())
            if (item.name == name)
                return item.id;
        return {};
    }
    QString status() { return fixture.store().state().statusLine(); }
    // Reads the defaults directly, past the FocusStore, to show what was really written.
    static QJsonValue stored() { return Defaults::standard().value(FocusStore::defaultsKey()); }
};

} // namespace

class FocusTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so no list saved by an earlier one is
    // loaded by the next.
    void init() { Defaults::standard().remove(FocusStore::defaultsKey()); }

    // The parked and the frozen project carry the oldest stamps, from 2020, and would lead the
    // list if they were not left out. "beta" and "Alpha" share a stamp and are given in the wrong
    // order, so only sorting by name puts "Alpha" first.
    void inProgressIsOldestFirstThenByName()
    {
        test::Row parked(QStringLiteral("parked"));
        parked.decided(test::decision(Verdict::Park));
        parked.item.inProgressSince = QStringLiteral("2020-01-01T00:00:00Z");
        SteeringItem frozen = working(QStringLiteral("frozen"), QStringLiteral("2020-01-01T00:00:00Z"));
        frozen.frozen = true;
        const std::vector<SteeringItem> items{working(QStringLiteral("late"), QStringLiteral("2026-02-03T00:00:00Z")),
                                              working(QStringLiteral("beta")),
                                              parked.item,
                                              frozen,
                                              working(QStringLiteral("Alpha")),
                                              working(QStringLiteral("early"), QStringLiteral("2026-01-01T00:00:00Z"))};
        QCOMPARE(namesOf(FocusLists::inProgress(items, focusNow)),
                 (QStringList{QStringLiteral("early"), QStringLiteral("Alpha"), QStringLiteral("beta"),
                              QStringLiteral("late")}));
    }

    // With a to e eligible, the stored order c, a must come out as c, a and not in item order.
    // From e, d, c, b, a only the first three remain. "gone" matches no item and "parked" is not
    // on Continue, so both are passed over and b is left.
    void focusFollowsTheListSkipsStalePathsAndStopsAtThree_data()
    {
        QTest::addColumn<QStringList>("focus");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty") << QStringList() << QStringList();
        QTest::newRow("list order") << pathsIn({QStringLiteral("c"), QStringLiteral("a")})
                                    << QStringList{QStringLiteral("c"), QStringLiteral("a")};
        QTest::newRow("five: first three")
            << pathsIn({QStringLiteral("e"), QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b"),
                        QStringLiteral("a")})
            << QStringList{QStringLiteral("e"), QStringLiteral("d"), QStringLiteral("c")};
        QTest::newRow("stale and unknown skipped")
            << pathsIn({QStringLiteral("gone"), QStringLiteral("parked"), QStringLiteral("b")})
            << QStringList{QStringLiteral("b")};
    }

    void focusFollowsTheListSkipsStalePathsAndStopsAtThree()
    {
        QFETCH(QStringList, focus);
        QFETCH(QStringList, shown);
        test::Row parked(QStringLiteral("parked"));
        parked.decided(test::decision(Verdict::Park));
        parked.item.inProgressSince = QStringLiteral("2026-01-01T00:00:00Z");
        // The parked item has a stamp, so its verdict alone keeps it out.
        std::vector<SteeringItem> items{parked.item};
        for (const char* name : {"a", "b", "c", "d", "e"})
            items.push_back(working(QString::fromLatin1(name)));
        QCOMPARE(namesOf(FocusLists::focus(focus, items, focusNow)), shown);
    }

    // Two items with the same path must not yield two entries for one stored path; the earlier
    // item in the list wins.
    void aSharedPathCountsTheFirstItem()
    {
        SteeringItem first = working(QStringLiteral("first"));
        SteeringItem second = working(QStringLiteral("second"));
        second.path = first.path;
        QCOMPARE(namesOf(FocusLists::focus({first.path}, {first, second}, focusNow)),
                 QStringList{QStringLiteral("first")});
    }

    void theFocusListIsReadAtStartUp_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QStringList>("loaded");
        // Undefined stands for a key that was never written; the test then skips the write instead
        // of storing a value.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QStringList();
        QTest::newRow("strings") << QJsonValue(QJsonArray{QStringLiteral("/a"), QStringLiteral("/b")})
                                 << QStringList{QStringLiteral("/a"), QStringLiteral("/b")};
        // One element of the wrong type discards the whole list: "/a" is not kept although it is a
        // string.
        QTest::newRow("not strings") << QJsonValue(QJsonArray{QStringLiteral("/a"), 3}) << QStringList();
        QTest::newRow("not a list") << QJsonValue(QStringLiteral("/a")) << QStringList();
    }

    void theFocusListIsReadAtStartUp()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QStringList, loaded);
        if (!stored.isUndefined())
            QVERIFY(Defaults::standard().setValue(FocusStore::defaultsKey(), stored));
        test::StoreFixture fixture;
        FocusStore& focus = fixture.store().attach<FocusStore>();
        const QStringList steps = fixture.store().startup().names();
        // indexOf() gives -1 for a missing step, which would pass the order check below, so its
        // presence is checked first.
        QVERIFY(steps.indexOf(QStringLiteral("loadFocus")) >= 0);
        QVERIFY(steps.indexOf(QStringLiteral("loadFocus")) < steps.indexOf(QStringLiteral("refreshCache")));
        // The step is called directly; the checks above cover only its place among the start-up
        // steps.
        focus.loadFocus();
        QCOMPARE(focus.focusPaths(), loaded);
    }

    void puttingIntoFocusKeepsTheLimitAndDropsStaleEntries()
    {
        FocusSlice slice({cachedWork(QStringLiteral("a")), cachedWork(QStringLiteral("b")),
                          cachedWork(QStringLiteral("c")), cachedWork(QStringLiteral("d")),
                          cachedWork(QStringLiteral("parked"), true, Verdict::Park)});
        // Three paths are stored, the full limit, but the parked one doesn't qualify. That leaves
        // two, so adding c fits and gives a, b, c; d would be a fourth and is refused.
        Defaults::standard().setValue(
            FocusStore::defaultsKey(),
            QJsonArray::fromStringList(pathsIn({QStringLiteral("a"), QStringLiteral("parked"), QStringLiteral("b")})));
        // The FocusStore was attached before the value was written, so it has to read the key
        // again.
        slice.focus.loadFocus();
        // One of the three stored no longer qualifies: a new one fits, the stale one goes.
        slice.focus.setFocus(slice.idOf(QStringLiteral("c")), true);
        QCOMPARE(slice.focus.focusPaths(), pathsIn({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(FocusSlice::stored(), QJsonValue(QJsonArray::fromStringList(slice.focus.focusPaths())));
        // A fourth is refused.
        slice.focus.setFocus(slice.idOf(QStringLiteral("d")), true);
        QCOMPARE(slice.status(), QStringLiteral("Three projects are in Focus. Take one out first."));
        QCOMPARE(slice.focus.focusPaths().size(), 3);
        // Again for one already in: nothing changes, nothing is said.
        slice.fixture.store().reportStatus(lcStore(), QString());
        // The status was emptied just before, as the refusal of d would otherwise still stand
        // there. The spy starts here too, so it counts signals from this repeated call alone.
        QSignalSpy changed(&slice.focus, &FocusStore::focusChanged);
        slice.focus.setFocus(slice.idOf(QStringLiteral("a")), true);
        QCOMPARE(changed.count(), 0);
        QVERIFY(slice.status().isEmpty());
    }

    // Each row breaks one condition and keeps the other two, so every refusal can be traced to a
    // single cause.
    void onlyAProjectInProgressCanBeInFocus_data()
    {
        QTest::addColumn<bool>("inProgress");
        // The verdict travels as an int and is cast back in the test, which spares registering the
        // enum as a column type.
        QTest::addColumn<int>("verdict");
        QTest::addColumn<bool>("frozen");
        QTest::newRow("on Continue, no stamp") << false << int(Verdict::Weiter) << false;
        QTest::newRow("frozen with a stamp") << true << int(Verdict::Weiter) << true;
        QTest::newRow("parked with a stamp") << true << int(Verdict::Park) << false;
    }

    void onlyAProjectInProgressCanBeInFocus()
    {
        QFETCH(bool, inProgress);
        QFETCH(int, verdict);
        QFETCH(bool, frozen);
        FocusSlice slice({cachedWork(QStringLiteral("x"), inProgress, Verdict(verdict), frozen)});
        slice.focus.setFocus(slice.idOf(QStringLiteral("x")), true);
        QCOMPARE(slice.status(), QStringLiteral("x: only a project In Progress can be in Focus"));
        QVERIFY(slice.focus.focusPaths().isEmpty());
    }

    // Taking out asks neither for the verdict nor for a stamp, so a project that stopped
    // qualifying can still be removed. The path stands twice in parked, other, parked, and both
    // entries must go, leaving other.
    void takingOutRemovesEveryEntryAlsoOfAStaleProject()
    {
        FocusSlice slice({cachedWork(QStringLiteral("parked"), true, Verdict::Park)});
        const QStringList twice = pathsIn(
            {QStringLiteral("parked"), QStringLiteral("other"), QStringLiteral("parked")});
        Defaults::standard().setValue(FocusStore::defaultsKey(), QJsonArray::fromStringList(twice));
        slice.focus.loadFocus();
        slice.focus.setFocus(slice.idOf(QStringLiteral("parked")), false);
        QCOMPARE(slice.focus.focusPaths(), pathsIn({QStringLiteral("other")}));
        QCOMPARE(FocusSlice::stored(), QJsonValue(QJsonArray::fromStringList(pathsIn({QStringLiteral("other")}))));
        // An unknown id changes nothing.
        slice.focus.setFocus(QUuid::createUuid(), false);
        QCOMPARE(slice.focus.focusPaths(), pathsIn({QStringLiteral("other")}));
    }

    void markingNeedsAProjectOnContinue()
    {
        FocusSlice slice({});
        // Starts without cached projects and makes a repository for the store to discover, because
        // this test reads the project's record back afterwards.
        const QString folder = slice.fixture.repositories(QStringLiteral("w"), {QStringLiteral("parked")});
        slice.fixture.watch(folder);
        const QUuid id = slice.fixture.store().state().discoveredProjects.front().id;
        // The result of setInProgress() has to be awaited before the status and the record are
        // compared.
        slice.fixture.await(slice.focus.setInProgress(id, true));
        // Undecided counts as not on Continue.
        QCOMPARE(slice.status(), QStringLiteral("parked: only a project on Continue can be in progress"));
        // A project without a record counts as an empty one, so the check passes whether nothing
        // was written or a record exists without the stamp.
        QVERIFY(!test::StoreFixture::record(slice.fixture.store().state().discoveredProjects.front().path)
                     .value_or(WibbeltData{})
                     .inProgressSince);
    }
};

TAVRIN_TEST(FocusTest)
#include "FocusTest.moc"

/*
 * Checks how calloutLists sorts callouts into lists and how it builds the project overview from
 * callouts and steering rows. A table test puts one callout at a time through the inbox, resource
 * and archive lists; two further tests pass several callouts at once to check selection, order and
 * counting. The helpers build inputs with only the fields a case needs, and the tests then set
 * project, area, decision or frozen directly. The current time is passed in as a fixed value, so
 * review dates stay past or future whenever the tests run.
 */
#include "Tavrin/Callouts/CalloutLists.h"
#include "tests/support/CalloutMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Lies between the two review dates used below: 1 March is already due, 1 April is still to come.
const QDateTime listsNow(QDate(2026, 3, 10), QTime(12, 0));

// The kind is derived from the text, so a case becomes a link or plain text just by the `raw` it
// passes. Project and area stay unset until the test sets them.
Find listFind(const QString& raw, std::optional<ZurufType> type, Find::Status status = Find::Status::Reviewed)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = raw;
    find.kind = Find::detectKind(raw);
    find.type = type;
    find.status = status;
    return find;
}

// An empty `staleDays` stands for a project whose last activity is not known, which differs from 0
// days.
SteeringItem steeringRow(const QString& path, std::optional<qint64> staleDays)
{
    SteeringItem row;
    row.path = path;
    row.staleDays = staleDays;
    return row;
}

PortfolioDecision parkedUntil(const QString& reviewAt)
{
    PortfolioDecision decision;
    decision.verdict = PortfolioDecision::Verdict::Park;
    decision.reviewAt = reviewAt;
    return decision;
}

// Keeps the order of the rows, so comparing the result checks the sorting as well as the
// selection.
QStringList pathsOf(const std::vector<SteeringItem>& rows)
{
    QStringList paths;
    for (const SteeringItem& row : rows)
        paths << row.path;
    return paths;
}

} // namespace

class CalloutListsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // `project` and `area` are inputs that say whether the callout is placed there; `inbox`,
    // `resource` and `archive` are the expected results.
    void eachCalloutIsOnItsLists_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<std::optional<ZurufType>>("type");
        QTest::addColumn<Find::Status>("status");
        QTest::addColumn<bool>("project");
        QTest::addColumn<bool>("area");
        QTest::addColumn<bool>("inbox");
        QTest::addColumn<bool>("resource");
        QTest::addColumn<bool>("archive");
        // No type at all differs from the type Neu: with status New and no placement, untyped text
        // is in the inbox, while text typed Neu is on none of the three lists.
        const auto none = std::optional<ZurufType>();
        const auto link = u"https://example.org/a"_qs;
        const auto text = u"call the bank"_qs;
        using S = Find::Status;
        QTest::newRow("reviewed idea, placed nowhere")
            << text << std::optional(ZurufType::Idee) << S::Reviewed << false << false << true << false << false;
        // Differs from the row before only in its area, and that alone takes the idea out of the
        // inbox.
        QTest::newRow("idea in an area") << text << std::optional(ZurufType::Idee) << S::Reviewed << false << true
                                         << false << false << false;
        QTest::newRow("archived idea") << text << std::optional(ZurufType::Idee) << S::Archived << false << false
                                       << false << false << true;
        // Used counts as archived just as Archived does, and a project does not keep the callout
        // off the archive.
        QTest::newRow("used question") << text << std::optional(ZurufType::Frage) << S::Used << true << false << false
                                       << false << true;
        QTest::newRow("untyped text") << text << none << S::New << false << false << true << false << false;
        // A project does not take a link off the resources; compare the next row, which has none
        // and expects the same.
        QTest::newRow("untyped link with a project")
            << link << none << S::New << true << false << false << true << false;
        QTest::newRow("untyped link") << link << none << S::New << false << false << false << true << false;
        QTest::newRow("thing to remember")
            << text << std::optional(ZurufType::Merken) << S::New << false << false << false << true << false;
        QTest::newRow("typed link") << link << std::optional(ZurufType::Link) << S::Reviewed << false << false << false
                                    << true << false;
        // A case may expect three times false: a passing thought belongs to none of these lists,
        // though it is new and unplaced.
        QTest::newRow("passing thought") << text << std::optional(ZurufType::Gedanke) << S::New << false << false
                                         << false << false << false;
        QTest::newRow("not yet typed") << text << std::optional(ZurufType::Neu) << S::New << false << false << false
                                       << false << false;
        QTest::newRow("task with a project")
            << text << std::optional(ZurufType::Auftrag) << S::New << true << false << false << false << false;
        // A given type outweighs the kind of the text: the same link is a resource while untyped,
        // but goes to the inbox as a Notiz.
        QTest::newRow("link typed as a note")
            << link << std::optional(ZurufType::Notiz) << S::New << false << false << true << false << false;
    }
    void eachCalloutIsOnItsLists()
    {
        QFETCH(QString, raw);
        QFETCH(std::optional<ZurufType>, type);
        QFETCH(Find::Status, status);
        QFETCH(bool, project);
        QFETCH(bool, area);
        Find find = listFind(raw, type, status);
        if (project)
            find.project = u"/p/alpha"_qs;
        if (area)
            find.area = QUuid::createUuid();
        // With a single callout in the input, a list of size 1 means that it was selected. QTEST
        // reads the expected value from the column it names, which is why those three columns are
        // not fetched above.
        const std::vector<Find> finds{find};
        QTEST(calloutLists::inbox(finds).size() == 1, "inbox");
        QTEST(calloutLists::resources(finds).size() == 1, "resource");
        QTEST(calloutLists::archived(finds).size() == 1, "archive");
    }

    void anAreaListsItsProjectsCalloutsToo()
    {
        const QUuid area = QUuid::createUuid();
        Find direct = listFind(u"direct"_qs, ZurufType::Idee);
        direct.area = area;
        // Archived on purpose: an area's list takes callouts whatever their status, unlike the
        // count of open ones in the overview.
        Find viaProject = listFind(u"via project"_qs, ZurufType::Problem, Find::Status::Archived);
        viaProject.project = u"/p/alpha"_qs;
        Find elsewhere = listFind(u"elsewhere"_qs, ZurufType::Idee);
        elsewhere.project = u"/p/beta"_qs;
        Find otherArea = listFind(u"other area"_qs, ZurufType::Idee);
        otherArea.area = QUuid::createUuid();
        const std::vector<Find> finds{direct, viaProject, elsewhere, otherArea};
        const std::vector<Find> listed = calloutLists::forArea(finds, area, {u"/p/alpha"_qs});
        QCOMPARE(listed.size(), size_t(2));
        QCOMPARE(listed.at(0).rawValue, u"direct"_qs);
        QCOMPARE(listed.at(1).rawValue, u"via project"_qs);
        QCOMPARE(calloutLists::forProject(finds, u"/p/beta"_qs).size(), size_t(1));
        // Paths are compared whole: "/p/bet" is a prefix of "/p/beta" and still finds nothing.
        QCOMPARE(calloutLists::forProject(finds, u"/p/bet"_qs).size(), size_t(0));
    }

    // Each steering row below is there for one rule: what is to be continued comes first, then
    // projects with open callouts, then recently active ones. A project shown in one group is not
    // repeated in a later one.
    void theOverviewOrdersProjectsByOpenCalloutsThenRecency()
    {
        std::vector<Find> finds;
        for (int i = 0; i < 3; ++i) {
            Find find = listFind(u"busy %1"_qs.arg(i), ZurufType::Idee);
            find.project = u"/p/busy"_qs;
            finds.push_back(find);
        }
        Find one = listFind(u"quiet"_qs, ZurufType::Frage);
        one.project = u"/p/quiet"_qs;
        finds.push_back(one);
        Find link = listFind(u"https://example.org/x"_qs, ZurufType::Link);
        link.project = u"/p/linked"_qs; // links do not count as open work
        finds.push_back(link);
        Find closed = listFind(u"closed"_qs, ZurufType::Idee, Find::Status::Archived);
        closed.project = u"/p/closed"_qs;
        finds.push_back(closed);

        SteeringItem parkedDue = steeringRow(u"/p/parked-due"_qs, 3);
        parkedDue.decision = parkedUntil(u"2026-03-01T00:00:00Z"_qs);
        SteeringItem parkedLater = steeringRow(u"/p/parked-later"_qs, 1);
        parkedLater.decision = parkedUntil(u"2026-04-01T00:00:00Z"_qs);
        SteeringItem frozen = steeringRow(u"/p/frozen"_qs, 1);
        frozen.frozen = true;
        // The input order is not the expected one: quiet stands before busy, and linked (9 days),
        // closed (4) and parked-due (3) come in reverse, so a result that merely kept the input
        // order would fail.
        const std::vector<SteeringItem> steering{steeringRow(u"/p/quiet"_qs, 40),
                                                 steeringRow(u"/p/busy"_qs, 40),
                                                 steeringRow(u"/p/continue"_qs, 2),
                                                 steeringRow(u"/p/linked"_qs, 9),
                                                 steeringRow(u"/p/closed"_qs, 4),
                                                 steeringRow(u"/p/stale"_qs, 15),
                                                 steeringRow(u"/p/unknown"_qs, {}),
                                                 parkedDue,
                                                 parkedLater,
                                                 frozen};
        const ParaProjects rows = calloutLists::paraProjectRows(finds, steering, {steeringRow(u"/p/continue"_qs, 2)},
                                                                listsNow);
        QCOMPARE(pathsOf(rows.weiter), QStringList{u"/p/continue"_qs});
        // Open callouts bring a project in even after 40 days: busy has 3 and quiet 1, hence this
        // order.
        QCOMPARE(pathsOf(rows.withZurufe), (QStringList{u"/p/busy"_qs, u"/p/quiet"_qs}));
        // Ordered by the fewest stale days: 3, 4, 9. Left out are stale with 15 days, unknown with
        // no value, and parked-later and frozen in spite of their 1 day.
        QCOMPARE(pathsOf(rows.recent), (QStringList{u"/p/parked-due"_qs, u"/p/closed"_qs, u"/p/linked"_qs}));
        QCOMPARE(rows.openZurufe.value(u"/p/busy"_qs), 3);
        // A project without open callouts has no entry at all, not an entry of 0.
        QVERIFY(!rows.openZurufe.contains(u"/p/linked"_qs));
        QVERIFY(!rows.openZurufe.contains(u"/p/closed"_qs));
        // The count: continue, busy, quiet, parked-due, closed, linked; another row of a project
        // to continue adds nothing.
        std::vector<SteeringItem> twice = steering;
        // The predicate below picks only the row with 2 stale days. This one, with 3, would pass
        // as recent and make the count 7 if projects to continue were not left out by path.
        twice.push_back(steeringRow(u"/p/continue"_qs, 3));
        QCOMPARE(calloutLists::paraProjectCount(
                     finds, twice,
                     [](const SteeringItem& row) { return row.path == u"/p/continue"_qs && row.staleDays == 2; },
                     listsNow),
                 6);
    }
};

TAVRIN_TEST(CalloutListsTest)
#include "CalloutListsTest.moc"

/*
 * Checks what the steering lists show: the sidebar badge, the subtitle, the row count and the word
 * for a row's verdict. Qt Test runs a slot ending in _data first and then its partner once per
 * row, which fetches the cells by column name. Many expectations rest on the six rows of
 * oneOfEach(), in the order continue, park, stop, merge, due park, undecided. The fixed now below
 * decides which park is due, so the results do not depend on the day the test runs.
 */
#include "Tavrin/Steering/SteeringLists.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::decision;
using test::oneOfEach;
using test::Row;
using Verdict = PortfolioDecision::Verdict;
using Hint = std::optional<SidebarHint>;
using Rows = std::vector<SteeringItem>;

namespace {

// Noon local time, after the fixture rows' due review dates.
const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));

// Names the rows c0, c1 and so on and decides each as Weiter; a count of 0 gives no rows.
Rows continuing(int count)
{
    Rows rows;
    for (int n = 0; n < count; ++n)
        rows.push_back(Row(QStringLiteral("c%1").arg(n)).decided(decision(Verdict::Weiter)));
    return rows;
}

} // namespace

// The badges, subtitles and row counts of the steering lists.
class SteeringListsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void badge_data()
    {
        // Each cell must have exactly its column's type, hence the qint64 and Hint wrappers around
        // plain values here and in the tables below.
        QTest::addColumn<MainList>("list");
        QTest::addColumn<Rows>("items");
        QTest::addColumn<qint64>("most");
        QTest::addColumn<Hint>("hint");
        using L = MainList;
        // The flag in the hint is the alert. Six rows against a limit of 5 raise it and five do
        // not, so reaching the limit is still fine.
        QTest::newRow("weiter: six over five") << L::Weiter << continuing(6) << qint64(5) << Hint({u"6"_qs, true});
        QTest::newRow("weiter: five of five") << L::Weiter << continuing(5) << qint64(5) << Hint({u"5"_qs, false});
        // One parked row is more than the limit of 0, yet no alert is raised. The continuing row
        // beside it is left out of the count.
        QTest::newRow("park: counted, never alert")
            << L::Park << Rows{Row(u"p"_qs).decided(decision(Verdict::Park)), continuing(1).front()} << qint64(0)
            << Hint({u"1"_qs, false});
        QTest::newRow("stopp: stop and merge") << L::Stopp << oneOfEach() << qint64(5) << Hint({u"2"_qs, false});
        // An empty Hint means no badge at all, not a badge that reads 0.
        QTest::newRow("unentschieden: none") << L::Unentschieden << continuing(2) << qint64(5) << Hint();
        QTest::newRow("unentschieden: open and due park")
            << L::Unentschieden << oneOfEach() << qint64(5) << Hint({u"2"_qs, false});
        QTest::newRow("alle: every row") << L::Alle << continuing(3) << qint64(5) << Hint({u"3"_qs, false});
        QTest::newRow("alle: no rows") << L::Alle << Rows() << qint64(5) << Hint();
        QTest::newRow("another list: never") << L::OhneGit << continuing(3) << qint64(5) << Hint();
    }
    void badge()
    {
        QFETCH(MainList, list);
        QFETCH(Rows, items);
        QFETCH(qint64, most);
        QTEST(SteeringLists::badge(list, items, most, now), "hint");
    }

    void subtitle_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<QString>("search");
        QTest::addColumn<std::optional<QString>>("subtitle");
        using L = MainList;
        QTest::newRow("weiter names the limit")
            << L::Weiter << QString() << std::optional(u"What you want to go on with — at most 5."_qs);
        // The search is quoted as typed: the spaces around Shop stay inside the quotation marks.
        QTest::newRow("alle with a search")
            << L::Alle << u" Shop "_qs
            << std::optional(u"Search: “ Shop ” — in names, descriptions, READMEs and verdicts."_qs);
        QTest::newRow("alle without search: the catalogue's") << L::Alle << QString() << std::optional<QString>();
        // A search changes the subtitle of Alle but not that of Park, which gives no text of its
        // own.
        QTest::newRow("park: the catalogue's") << L::Park << u"shop"_qs << std::optional<QString>();
        QTest::newRow("another list: the catalogue's") << L::Cloudflare << u"shop"_qs << std::optional<QString>();
    }
    void subtitle()
    {
        QFETCH(MainList, list);
        QFETCH(QString, search);
        QTEST(SteeringLists::subtitle(list, 5, search), "subtitle");
    }

    void rowCount_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<QString>("search");
        QTest::addColumn<qsizetype>("count");
        using L = MainList;
        QTest::newRow("weiter") << L::Weiter << QString() << qsizetype(1);
        QTest::newRow("unentschieden: open and due park") << L::Unentschieden << QString() << qsizetype(2);
        QTest::newRow("alle: every row") << L::Alle << QString() << qsizetype(6);
        // One of the six rows matches, so the search brings the count from 6 down to 1.
        QTest::newRow("alle: the search narrows") << L::Alle << u"shop"_qs << qsizetype(1);
        // -1 says the list is not counted by this function, which keeps it apart from a counted
        // list with 0 rows.
        QTest::newRow("heute is not counted here") << L::Heute << QString() << qsizetype(-1);
    }
    void rowCount()
    {
        QFETCH(MainList, list);
        QFETCH(QString, search);
        QTEST(SteeringLists::rowCount(list, oneOfEach(), search, {}, now), "count");
    }

    void verdictLabel_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<std::optional<QString>>("label");
        // The index picks the row by its place in oneOfEach(), so reordering that fixture would
        // shift these expectations.
        QTest::newRow("continue says nothing") << Rows{oneOfEach()[0]} << std::optional<QString>();
        QTest::newRow("parked") << Rows{oneOfEach()[1]} << std::optional(u"parked"_qs);
        QTest::newRow("stopped") << Rows{oneOfEach()[2]} << std::optional(u"stopped"_qs);
        QTest::newRow("merge") << Rows{oneOfEach()[3]} << std::optional(u"marked to merge"_qs);
        QTest::newRow("a due park no longer counts") << Rows{oneOfEach()[4]} << std::optional(u"no verdict yet"_qs);
        QTest::newRow("undecided") << Rows{oneOfEach()[5]} << std::optional(u"no verdict yet"_qs);
    }
    void verdictLabel()
    {
        QFETCH(Rows, rows);
        QTEST(SteeringLists::verdictLabel(rows.front(), now), "label");
    }
};

TAVRIN_TEST(SteeringListsTest)
#include "SteeringListsTest.moc"

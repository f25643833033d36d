/*
 * Checks the subtitle and the row count that listTexts gives for each kind of main list tried
 * here. The table tests start from default MainListInputs, let the row's edit change a few fields
 * and pass a fixed time, so they need no store. The last test fills a WibbeltStore instead and
 * goes through MainListInputs::fromStore, which shows that the same fields are read from
 * configuration and state. SidebarHint is checked there on the same inputs.
 */
#include "Tavrin/MainWindow/ListTexts.h"
#include "Tavrin/MainWindow/SidebarHint.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

#include <functional>

using namespace tavrin;
using test::decision;
using test::Row;
using Verdict = PortfolioDecision::Verdict;
using Edit = std::function<void(MainListInputs&)>;

// Both types are used as QTest columns, which need them declared as metatypes.
Q_DECLARE_METATYPE(tavrin::MainList)
Q_DECLARE_METATYPE(Edit)

namespace {

// A fixed time, so that due dates and limit readings do not depend on when the test runs.
const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));

// One row for each case the texts tell apart: four with a standing verdict, one whose park is due
// again and one never decided. The expected numbers below rest on these six rows, so a change here
// shifts them.
std::vector<SteeringItem> portfolio()
{
    return {Row(u"shop"_qs).decided(decision(Verdict::Weiter)),
            Row(u"blog"_qs).decided(decision(Verdict::Park)),
            Row(u"old"_qs).decided(decision(Verdict::Stopp)),
            Row(u"twin"_qs).decided(decision(Verdict::Merge)),
            Row(u"due"_qs).dueParked(),
            Row(u"new"_qs)};
}

// The folder ends in the name, and tools are listed in the order given.
SessionWatch::ProjectGroup working(const char* name, QStringList tools)
{
    return {u"/work/projects/"_qs + QString::fromUtf8(name), QString::fromUtf8(name), std::move(tools)};
}

} // namespace

class ListTextsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listSubtitle_data()
    {
        QTest::addColumn<MainList>("list");
        // Each row changes fresh default inputs, so a field it does not touch keeps its default.
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("subtitle");
        using L = MainList;
        // With no items there is nothing to count, and the list's fixed subtitle is used instead.
        QTest::newRow("heute without items")
            << L::Heute << Edit([](MainListInputs&) {}) << mainLists::subtitle(L::Heute);
        // shop, blog, old and twin are decided, which makes 4 of 6; the due park counts as open
        // again and with new makes 2 left.
        QTest::newRow("heute: a due park is open")
            << L::Heute << Edit([](MainListInputs& in) { in.items = portfolio(); }) << u"2 left · 4 of 6 decided"_qs;
        QTest::newRow("arbeit without sessions") << L::Arbeit << Edit([](MainListInputs& in) { in.arbeitDays = 14; })
                                                 << u"The last 14 days: commits, GitHub pushes and Claude sessions."_qs;
        // A verdict to go on adds no label, as for shop. due and elsewhere both lack a verdict,
        // but only due is in the portfolio, so elsewhere gets no "no verdict yet".
        QTest::newRow("arbeit: labels with verdicts and tools")
            << L::Arbeit << Edit([](MainListInputs& in) {
                   in.items = portfolio();
                   in.workingProjects = {working("shop", {u"claude"_qs}), working("blog", {u"claude"_qs, u"codex"_qs}),
                                         working("due", {u"codex"_qs}), working("elsewhere", {u"claude"_qs})};
               })
            << u"Open right now: shop (claude), blog (parked, claude, codex), due (no verdict yet, codex), elsewhere "
               "(claude)."_qs;
        // Four of six projects are named in the order given, and the rest become a number: 6 - 4 =
        // 2 more. The project a is not in the portfolio and so shows its tool alone.
        QTest::newRow("arbeit: six projects, four named") << L::Arbeit << Edit([](MainListInputs& in) {
            in.items = portfolio();
            for (const char* name : {"old", "twin", "new", "a", "b", "c"})
                in.workingProjects.push_back(working(name, {u"claude"_qs}));
        })
                                                          << u"Open right now: old (stopped, claude), twin (marked to "
                                                             u"merge, claude), new (no verdict yet, claude), a "
                                                             "(claude) and 2 more."_qs;
        QTest::newRow("weiter") << L::Weiter << Edit([](MainListInputs& in) { in.maxActiveProjects = 5; })
                                << u"What you want to go on with — at most 5."_qs;
        // The search text is quoted as typed, with its spaces.
        QTest::newRow("alle with a search") << L::Alle << Edit([](MainListInputs& in) { in.mainSearch = u" Shop "_qs; })
                                            << u"Search: “ Shop ” — in names, descriptions, READMEs and verdicts."_qs;
        QTest::newRow("alle without search") << L::Alle << Edit([](MainListInputs&) {}) << mainLists::subtitle(L::Alle);
        // Portfolio rows do not change the subtitle of a list that has a fixed one.
        QTest::newRow("fixed subtitle") << L::Cloudflare << Edit([](MainListInputs& in) { in.items = portfolio(); })
                                        << mainLists::subtitle(L::Cloudflare);
    }

    void listSubtitle()
    {
        QFETCH(MainList, list);
        QFETCH(Edit, edit);
        // New inputs for each row, so no edit carries over to the next.
        MainListInputs inputs;
        edit(inputs);
        QTEST(listTexts::listSubtitle(list, inputs, now), "subtitle");
    }

    // A count of -1 means not counted or not known; 0 is a real count of an empty list.
    void mainRowCount_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<qsizetype>("count");
        using L = MainList;
        const Edit none = [](MainListInputs&) {};
        const Edit steering = [](MainListInputs& in) { in.items = portfolio(); };
        // 250 callouts count as 100, and the 3 parked and 2 stopped projects are added uncapped:
        // 100 + 3 + 2 = 105.
        QTest::newRow("archiv: callouts capped at 100") << L::Archiv << Edit([](MainListInputs& in) {
            in.archivedCallouts = 250;
            in.items = {Row(u"p1"_qs).decided(decision(Verdict::Park)), Row(u"p2"_qs).decided(decision(Verdict::Park)),
                        Row(u"p3"_qs).decided(decision(Verdict::Park)), Row(u"s1"_qs).decided(decision(Verdict::Stopp)),
                        Row(u"s2"_qs).decided(decision(Verdict::Stopp))};
        }) << qsizetype(105);
        // Of the six rows only shop has the verdict to go on.
        QTest::newRow("weiter") << L::Weiter << steering << qsizetype(1);
        // new has no verdict and the park of due has run out, so both wait for a decision: 2.
        QTest::newRow("unentschieden: open and due park") << L::Unentschieden << steering << qsizetype(2);
        QTest::newRow("alle: every row") << L::Alle << steering << qsizetype(6);
        // The same six rows as above; only shop matches the search.
        QTest::newRow("alle: the search narrows") << L::Alle << Edit([](MainListInputs& in) {
            in.items = portfolio();
            in.mainSearch = u"shop"_qs;
        }) << qsizetype(1);
        // The service entry is counted even with maintenance switched off, so the list is not
        // empty.
        QTest::newRow("bericht: the service entry alone")
            << L::Bericht << Edit([](MainListInputs& in) { in.maintenance.enabled = false; }) << qsizetype(1);
        QTest::newRow("bericht: with a summary")
            << L::Bericht << Edit([](MainListInputs& in) { in.maintenance.portfolioSummary = u"fine"_qs; })
            << qsizetype(2);
        // The 4 comes from the second value, not from the single date before it.
        QTest::newRow("todos: open ones") << L::Todos << Edit([](MainListInputs& in) {
            in.todos = {{now}, 4};
        }) << qsizetype(4);
        QTest::newRow("todos not known") << L::Todos << none << qsizetype(-1);
        QTest::newRow("ziele") << L::Ziele << Edit([](MainListInputs& in) { in.goalEntries = 3; }) << qsizetype(3);
        QTest::newRow("prompts") << L::Prompts << Edit([](MainListInputs& in) { in.prompts = 9; }) << qsizetype(9);
        // An inbox that was read and found empty gives 0; compare the unread one in readsTheStore.
        QTest::newRow("eingang: empty inbox")
            << L::Eingang << Edit([](MainListInputs& in) { in.inbox = 0; }) << qsizetype(0);
        QTest::newRow("heute is not counted") << L::Heute << steering << qsizetype(-1);
        QTest::newRow("mac is not counted") << L::Mac << steering << qsizetype(-1);
    }

    void mainRowCount()
    {
        QFETCH(MainList, list);
        QFETCH(Edit, edit);
        MainListInputs inputs;
        edit(inputs);
        QTEST(listTexts::mainRowCount(list, inputs, now), "count");
    }

    // The store's own values reach the badges, subtitles and counts.
    void readsTheStore()
    {
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        // The summary is set while maintenance is off; the count of 2 for Bericht below shows that
        // it still gets its row.
        store.changeConfig([](WibbeltConfig& config) {
            config.maxActiveProjects = 3;
            config.maintenance.enabled = false;
            config.maintenance.portfolioSummary = u"fine"_qs;
        });
        store.set(&StoreState::mainSearch, u"blog"_qs);
        // A reading of 97 for the five-hour window, enough to take over the mac badge.
        store.set(&StoreState::claudeLimits,
                  std::optional(ClaudeUsage::Limits{{{ClaudeUsage::Window::fiveHour, 97, now, now}}}));
        // Six rows plus three more to go on with make nine, four of them Weiter.
        std::vector<SteeringItem> items = portfolio();
        for (int n = 0; n < 3; ++n)
            items.push_back(Row(QStringLiteral("more%1").arg(n)).decided(decision(Verdict::Weiter)));

        // The rows are handed in, as no steering slice is attached to this store.
        const MainListInputs inputs = MainListInputs::fromStore(store, items);
        QCOMPARE(listTexts::listSubtitle(MainList::Weiter, inputs, now),
                 u"What you want to go on with — at most 3."_qs);
        // Four projects against the configured limit of 3: the badge shows the count and alerts.
        QCOMPARE(SidebarHint::forList(MainList::Weiter, inputs, now), std::optional(SidebarHint{u"4"_qs, true}));
        QCOMPARE(SidebarHint::forList(MainList::Mac, inputs, now), std::optional(SidebarHint{u"Claude 97%"_qs, true}));
        // The stored search "blog" leaves one of the nine rows.
        QCOMPARE(listTexts::mainRowCount(MainList::Alle, inputs, now), qsizetype(1));
        QCOMPARE(listTexts::mainRowCount(MainList::Bericht, inputs, now), qsizetype(2));
        // Nothing has read an inbox into this store, so the count is unknown rather than zero.
        QCOMPARE(listTexts::mainRowCount(MainList::Eingang, inputs, now), qsizetype(-1));
    }
};

TAVRIN_TEST(ListTextsTest)
#include "ListTextsTest.moc"

/*
 * Covers the end-of-day list from its rows to the button that starts an agent in a terminal.
 * Reports are built by hand from entries with counts of uncommitted and unpushed work; EveningRows
 * turns them into sections and rows, which are compared by title and first button. The last test
 * goes through EveningList with a real store and a fake desktop opener that records what it was
 * asked to start, and reads the outcome from the store's status line.
 */
#include "Tavrin/Hygiene/Views/EveningRows.h"
#include "Tavrin/Hygiene/Views/EveningList.h"

#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/ReadModel/Views/VerdictLook.h"
#include "Tavrin/Store/StoreLog.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Each call makes a new project id, so two entries never share a route. A count of nullopt stands
// for an unknown number, which is different from 0.
Feierabend::Entry eveningEntry(const QString& name, std::optional<qint64> uncommitted, std::optional<qint64> unpushed)
{
    return {.projectId = QUuid::createUuid(),
            .name = name,
            .path = u"/w/"_qs + name,
            .uncommitted = uncommitted,
            .unpushed = unpushed,
            .stashes = 0};
}

QStringList eveningTexts(const std::vector<ListRow>& rows)
{
    QStringList shown;
    for (const ListRow& row : rows)
        shown << row.title + (row.actions.isEmpty() ? QString() : u" ["_qs + row.actions.front().caption + u']');
    return shown;
}

} // namespace

class EveningRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows()
    {
        // No report and an empty report differ: the first gives no rows, the second a single
        // sentence saying that nothing was touched today.
        QVERIFY(EveningRows::rows(std::nullopt).empty());
        QCOMPARE(eveningTexts(EveningRows::rows(Feierabend::Report{})),
                 QStringList{u"You haven’t touched any project today."_qs});
        // One kind of open work is enough: shop has 2 uncommitted changes and nothing to push,
        // blog has 1 unpushed commit and nothing uncommitted. Both get the button, while cafe with
        // 0 and 0 counts as saved.
        const Feierabend::Entry shop = eveningEntry(u"shop"_qs, 2, 0);
        const Feierabend::Entry blog = eveningEntry(u"blog"_qs, 0, 1);
        const Feierabend::Entry cafe = eveningEntry(u"cafe"_qs, 0, 0);
        const Feierabend::Entry unknown = eveningEntry(u"old"_qs, std::nullopt, std::nullopt);
        const Feierabend::Report report{.entries = {blog, shop, cafe, unknown}};
        const QStringList texts = eveningTexts(EveningRows::rows(report));
        QVERIFY2(texts.startsWith(u"Not saved yet"_qs), qPrintable(texts.join(u" / "_qs)));
        QVERIFY(texts.contains(u"shop [Save with Claude]"_qs));
        QVERIFY(texts.contains(u"blog [Save with Claude]"_qs));
        QVERIFY(texts.contains(u"cafe"_qs)); // saved: nothing to offer
        QVERIFY(texts.indexOf(u"Saved"_qs) > texts.indexOf(u"shop [Save with Claude]"_qs));
        // The first route follows the order of the report's own open() list, so the expected value
        // is taken from there and not from the order in which the entries were passed.
        QCOMPARE(EveningRows::firstRoute(report), std::optional(MainRoute::ofProject(report.open().front().projectId)));
        QCOMPARE(eveningTexts(EveningRows::rows(Feierabend::Report{.entries = {cafe}})).value(0),
                 u"Everything is saved. Enjoy your evening."_qs);
        // Pins the length of the prompt, so an edit that makes it longer or shorter has to be
        // confirmed here.
        QCOMPARE(EveningRows::commitPrompt.size(), 234);
    }

    // Each project carries its own verdict's mark, by its folder; a folder without one has none.
    void rowsAreMarkedByTheirProject()
    {
        const Feierabend::Entry shop = eveningEntry(u"shop"_qs, 2, 0);
        const Feierabend::Entry blog = eveningEntry(u"blog"_qs, 0, 0);
        const Feierabend::Entry cafe = eveningEntry(u"cafe"_qs, 0, 0);
        const RowMark carryOn = VerdictLook::mark(PortfolioDecision::Verdict::Weiter);
        // A project without a verdict still has a mark of its own. That is not the same as no
        // mark, which is what the lookup below returns for a folder it does not know.
        const RowMark undecided = VerdictLook::mark(std::nullopt);
        const std::vector<ListRow> rows = EveningRows::rows(Feierabend::Report{.entries = {shop, blog, cafe}},
                                                            [&](const QString& path) -> std::optional<RowMark> {
                                                                if (path == shop.path)
                                                                    return carryOn;
                                                                if (path == blog.path)
                                                                    return undecided;
                                                                return std::nullopt;
                                                            });
        QHash<QString, std::optional<RowMark>> marks;
        // Section headings are rows too and are skipped, which leaves one mark per project title.
        for (const ListRow& row : rows)
            if (row.kind == ListRow::Kind::row)
                marks.insert(row.title, row.mark);
        // Needed for the last check below: QHash::value() also returns nullopt for a missing key,
        // so without the count a lost cafe row would pass as an unmarked one.
        QCOMPARE(marks.size(), 3);
        QCOMPARE(marks.value(u"shop"_qs), std::optional(carryOn));
        QCOMPARE(marks.value(u"blog"_qs), std::optional(undecided));
        QCOMPARE(marks.value(u"cafe"_qs), std::nullopt);
    }

    // "Save with Claude" hands the project and the prompt to the desktop's terminal; one that does
    // not start says so instead of nothing.
    void aTerminalThatDoesNotStartIsReported()
    {
        test::StoreFixture fixture;
        DoormanStore& doorman = fixture.store().attach<DoormanStore>(DoormanPeers{});
        QVERIFY(!doorman.state().eveningReport);
        QStringList started;
        auto without = std::make_shared<test::FakeDesktopOpener>(&started);
        // This opener still records each request but starts nothing, so the test can see both what
        // was asked for and how the failure is reported.
        without->takeNothing();
        fixture.store().setDesktop(without);
        EveningList list(fixture.store(), doorman);
        const Feierabend::Entry shop = eveningEntry(u"shop"_qs, 2, 0);
        list.saveWithClaude(shop);
        QCOMPARE(started.size(), 1);
        // The record holds the agent, the folder and the start of the prompt, which shows that all
        // three reach the opener.
        QVERIFY2(started.front().startsWith(u"agent claude /w/shop: End of day:"_qs), qPrintable(started.front()));
        QCOMPARE(fixture.store().state().statusLine(),
                 u"⚠️ Could not start claude in a terminal in /w/shop: no terminal found"_qs);
        fixture.store().setDesktop(std::make_shared<test::FakeDesktopOpener>(&started));
        // Replaces the earlier error with a known text. A start that works must not write to the
        // status line, so finding "before" afterwards shows that it stayed silent.
        fixture.store().reportStatus(lcStore(), u"before"_qs);
        list.saveWithClaude(shop);
        QCOMPARE(started.size(), 2);
        QCOMPARE(fixture.store().state().statusLine(), u"before"_qs);
    }
};

TAVRIN_TEST(EveningRowsTest)
#include "EveningRowsTest.moc"

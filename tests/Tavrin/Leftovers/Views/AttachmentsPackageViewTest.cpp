#include "Tavrin/Leftovers/Views/AttachmentsPackageView.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "tests/Tavrin/Leftovers/Store/RetiredProject.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"

#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::ProjectAttachments;
using test::Retired;

namespace {

// The retired project's rules and permissions, and a cloud project shown for information.
Package withCloud(const Retired& r)
{
    Package package = r.package();
    const Package cloud = build({.cloud = {{.provider = u"Fly.io"_qs, .detail = u"App"_qs, .action = u"Delete"_qs}}});
    package.items.push_back(cloud.items.front());
    return package;
}

std::optional<ListRow> rowOf(const RowListView& list, const QString& key)
{
    for (const ListRow& row : list.rows().rows())
        if (row.key == key)
            return row;
    return std::nullopt;
}

QString routeOf(const RowListView& list, const QString& key)
{
    const std::optional<ListRow> row = rowOf(list, key);
    return row ? row->route : u"-"_qs;
}

// The box a row shows at its left, and how strongly it is drawn.
std::pair<QString, double> boxOf(const RowListView& list, const QString& key)
{
    const std::optional<ListRow> row = rowOf(list, key);
    if (!row || !row->mark || !row->mark->symbolName())
        return {u"-"_qs, 0};
    return {*row->mark->symbolName(), row->mark->opacity()};
}

// The symbol the folded common rules' line ends in, and what it reports.
std::pair<QString, QString> foldChevron(const RowListView& list)
{
    const std::optional<ListRow> row = rowOf(list, u"usual:0"_qs);
    if (!row || row->actions.size() != 1)
        return {};
    return {row->actions.front().symbol, row->actions.front().caption};
}

} // namespace

// The clean-up list over the real slices: ticks in advance, what can be ticked at all, the
// folded common rules, the adviser's answer moving the ticks, and the question before a clean-up.
class AttachmentsPackageViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ticksFollowThePackageUntilChanged()
    {
        Retired r;
        const Package package = withCloud(r);
        AttachmentsPackageView view(r.fixture.store(), *r.leftovers, package, std::nullopt);
        // The two rules, the risky one listed and the common one folded.
        QCOMPARE(view.chosen().size(), std::size_t(2));
        QCOMPARE(view.cleanButton().text(), u"Clean Up 2…"_qs);
        const QString risky = package.items[0].id;
        QCOMPARE(routeOf(view.list(), risky), u"tick:"_qs + risky);
        QCOMPARE(routeOf(view.list(), u"cloud|Fly.io·App"_qs), QString()); // shown only: no tick
        QCOMPARE(routeOf(view.list(), package.items[1].id), u"-"_qs); // folded away
        QCOMPARE(routeOf(view.list(), u"usual:0"_qs), u"tick:usual:0"_qs);

        Q_EMIT view.list().routeChosen(u"tick:"_qs + package.items[2].id); // a permission ticked
        Q_EMIT view.list().routeChosen(u"tick:usual:0"_qs); // all common rules off
        QCOMPARE(view.chosen().size(), std::size_t(2));
        QCOMPARE(view.chosen()[1].id, package.items[2].id);
        const std::pair<QString, double> ticked{u"checkmark.square.fill"_qs, 1.0};
        QCOMPARE(boxOf(view.list(), risky), ticked);
        QCOMPARE(boxOf(view.list(), u"usual:0"_qs), std::pair(u"square"_qs, 1.0));
        // What can never be cleaned shows its box at 30 %, ticked or not.
        QCOMPARE(boxOf(view.list(), u"cloud|Fly.io·App"_qs), std::pair(u"square"_qs, 0.3));
        // A tick on what can never be cleaned never reaches the clean-up.
        view.toggle({u"cloud|Fly.io·App"_qs}, true);
        QCOMPARE(view.chosen().size(), std::size_t(2));
        QCOMPARE(boxOf(view.list(), u"cloud|Fly.io·App"_qs), std::pair(u"checkmark.square.fill"_qs, 0.3));

        view.toggle({risky, package.items[2].id}, false);
        QVERIFY(view.chosen().empty());
        QCOMPARE(view.cleanButton().text(), u"Nothing Selected"_qs);
        QVERIFY(!view.cleanButton().isEnabled());
    }

    void theCommonRulesUnfold()
    {
        Retired r;
        AttachmentsPackageView view(r.fixture.store(), *r.leftovers, r.package(), std::nullopt);
        const QString common = r.package().items[1].id;
        QCOMPARE(routeOf(view.list(), common), u"-"_qs);
        QCOMPARE(foldChevron(view.list()), std::pair(u"chevron.right"_qs, u"Show"_qs));
        Q_EMIT view.list().actionChosen(u"usual:0"_qs, u"Show"_qs);
        QCOMPARE(routeOf(view.list(), common), u"tick:"_qs + common);
        QCOMPARE(foldChevron(view.list()), std::pair(u"chevron.down"_qs, u"Hide"_qs));
        Q_EMIT view.list().actionChosen(u"usual:0"_qs, u"Hide"_qs);
        QCOMPARE(routeOf(view.list(), common), u"-"_qs);
        QCOMPARE(foldChevron(view.list()), std::pair(u"chevron.right"_qs, u"Show"_qs));
    }

    void adviceMovesTheTicks()
    {
        Retired r;
        auto provider = std::make_shared<test::FakeAIProvider>();
        r.fixture.store().setAIProvider(provider);
        // Keep the risky rule, remove the camera permission.
        provider->answerText(test::FakeAIProvider::Operation::Complete,
                             uR"({"p1": {"advice": "behalten", "why": "the build needs it"},
                                  "p3": {"advice": "weg", "why": "nobody films"}})"_qs);
        const Package package = r.package();
        AttachmentsPackageView view(r.fixture.store(), *r.leftovers, package, std::nullopt);
        view.ask();
        QTRY_COMPARE(view.selection().contains(package.items[2].id), true);
        QVERIFY(!view.selection().contains(package.items[0].id));
        QVERIFY(view.selection().contains(package.items[1].id)); // not advised: as it was
        const auto* header = view.findChild<KitLabel*>(u"attachmentsAdviceHeader"_qs);
        QVERIFY(header);
        QCOMPARE(header->text(), u"Adviser: 1 remove, 1 keep, 0 open"_qs);
        for (const ListRow& row : view.list().rows().rows())
            if (row.key == package.items[0].id) {
                QCOMPARE(row.subtitle, u"the build needs it"_qs);
                QCOMPARE(row.pills, QStringList{u"keep"_qs});
            }
    }

    // A package with nothing Tavrin may clean up says so and offers no adviser, and an ask
    // goes nowhere; a package without ticks in advance does not claim any.
    void withNothingCleanableNoAdviserIsAsked()
    {
        Retired r;
        auto provider = std::make_shared<test::FakeAIProvider>();
        r.fixture.store().setAIProvider(provider);
        const Package package = build(
            {.cloud = {{.provider = u"Fly.io"_qs, .detail = u"App"_qs, .action = u"Delete"_qs}}});
        AttachmentsPackageView view(r.fixture.store(), *r.leftovers, package, std::nullopt);
        const auto* header = view.findChild<KitLabel*>(u"attachmentsAdviceHeader"_qs);
        QVERIFY(header);
        const QString nothing = u"Nothing here can be cleaned up by Tavrin · the adviser is not asked"_qs;
        QCOMPARE(header->text(), nothing);
        for (const LinkButton* link : view.findChildren<LinkButton*>())
            QVERIFY2(!link->isVisibleTo(&view) || link->text() != u"Ask the Adviser"_qs, "the adviser is offered");
        view.ask();
        QVERIFY(test::handleQueuedCalls(&view));
        QCOMPARE(header->text(), nothing);
        QVERIFY(provider->calls().empty());

        Package unticked = r.package();
        for (Item& item : unticked.items)
            item.preselected = false;
        AttachmentsPackageView plain(r.fixture.store(), *r.leftovers, unticked, std::nullopt);
        QCOMPARE(plain.findChild<KitLabel*>(u"attachmentsAdviceHeader"_qs)->text(), u"Nothing is preselected"_qs);
    }

    // What is only shown offers where to deal with it: the team rules' file, the Autostart page.
    void shownOnlyItemsLeadOn()
    {
        Retired r;
        QStringList shown;
        r.fixture.store().setDesktop(std::make_shared<test::FakeDesktopOpener>(&shown));
        AgentRights::Source team;
        team.kind = AgentRights::Source::Kind::claudeProject;
        team.path = r.project + u"/.claude/settings.json"_qs;
        Autostart::Job job;
        job.label = u"alpha.sync"_qs;
        job.plist = u"/home/u/.config/autostart/alpha.desktop"_qs;
        job.programMissing = true;
        const Package package = build({.project = u"alpha"_qs, .agentSources = {team}, .jobs = {job}});
        AttachmentsPackageView view(r.fixture.store(), *r.leftovers, package, std::nullopt);
        Q_EMIT view.list().actionChosen(package.items[0].id, u"Show File"_qs);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.front().contains(team.path));
        Q_EMIT view.list().actionChosen(package.items[1].id, u"Open Autostart"_qs);
        QCOMPARE(r.fixture.store().state().mainSelection, std::optional(u"sec:autostart"_qs));
        QCOMPARE(r.fixture.store().state().mainList, MainList::Mac);
    }

    void cleanUpOnlyAfterTheQuestion_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    void cleanUpOnlyAfterTheQuestion()
    {
        QFETCH(bool, confirm);
        Retired r;
        const QByteArray before = test::readFile(r.local);
        AttachmentsPackageView view(r.fixture.store(), *r.leftovers, r.package(), std::nullopt);
        // As the sheet after a stop does: it closes once the clean-up has returned.
        int done = 0;
        view.setDone(u"Later"_qs, [&done] { ++done; });
        view.cleanButton().click();
        auto* question = view.findChild<Confirmation*>();
        QVERIFY(question);
        QCOMPARE(question->text(), u"“alpha”: clean up 2 items?"_qs);
        QCOMPARE(question->informativeText(),
                 u"Restorable (backup, Undo under Agent Permissions):\n• Bash(rm -rf "
                 u"build)\n• Bash(ls)\n\n"_qs);
        (confirm ? question->confirmButton() : question->cancelButton()).click();
        if (confirm)
            QTRY_COMPARE(r.status(), u"alpha: 2 rules removed (Undo under Agent Permissions)"_qs);
        // The sheet closes once the clean-up has returned, which may be after its status line.
        if (confirm)
            QTRY_COMPARE(done, 1);
        else
            QCoreApplication::processEvents();
        QCOMPARE(test::readFile(r.local) == before, !confirm);
        QCOMPARE(done, confirm ? 1 : 0);
    }
};

TAVRIN_TEST(AttachmentsPackageViewTest)
#include "AttachmentsPackageViewTest.moc"

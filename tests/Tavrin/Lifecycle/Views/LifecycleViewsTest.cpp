/*
 * Exercises the resonance page, its member cards, the delete dialog and the trash sheet the way a
 * user would, by clicks and typed text, and checks the shown texts, the stores and the folders on
 * disk. The resonance tests put rated rows into the store, get a group from the word overlap or
 * from a cache file, and then open the page on it. The delete and trash tests work on real git
 * repositories with a scripted gh, and end by looking into the trash folder. That folder and the
 * saved resonances lie outside the fixtures, so they are cleared before each test.
 */
#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/DesignKit/ActionIcon.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/TextSize.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/OwnForkCheck.h"
#include "Tavrin/Lifecycle/ResonanceCache.h"
#include "Tavrin/Lifecycle/ResonanceStore.h"
#include "Tavrin/Lifecycle/TrashStore.h"
#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"
#include "Tavrin/Lifecycle/Views/ResonanceMemberCard.h"
#include "Tavrin/Lifecycle/Views/ResonancePage.h"
#include "Tavrin/Lifecycle/Views/TrashSheet.h"
#include "Tavrin/Records/Views/GemBadge.h"
#include "Tavrin/Store/ProjectCache.h"
#include "tests/support/FakeGh.h"
#include "tests/support/GitRepo.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/ScreenChecks.h"
#include "tests/support/screen/XScreen.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

// Gathers the texts of the labels first and of the push buttons after them, at any depth and
// whether visible or not. Finding a text therefore shows that its widget exists, not that it is on
// screen, and its absence means no such widget is left. The order is not that of the screen.
QStringList texts(const QWidget& widget)
{
    QStringList all;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        all << label->text();
    for (const QPushButton* button : widget.findChildren<QPushButton*>())
        all << button->text();
    return all;
}

// Builds a cached row with a score of 40 + n * 10, so 1 gives 50, 3 gives 70 and 4 gives 80. Data
// and report are both filled, so a test may reach through them without checking. The path is just
// text, no folder is created, and each call draws a new id: two rows of the same name are two
// projects.
FolderCache rated(int n, const QString& name, const QString& vision)
{
    WibbeltData data;
    data.scoring.overallGemScore = 40 + n * 10;
    ReEntryReport report;
    report.vision = vision;
    data.report = report;
    return {QUuid::createUuid(), name, "/projects/" + name, data, true};
}

// The page's buttons, in layout order, whose tip or text is `name`.
template <typename Button>
QList<Button*> buttonsNamed(const QWidget& page, const QString& name)
{
    QList<Button*> found;
    for (Button* button : page.findChildren<Button*>())
        if (button->toolTip() == name || button->text() == name)
            found << button;
    return found;
}

// Two real projects in the cache, rated alike so that the word overlap groups them.
const ResonanceCluster& groupOfTwoRepositories(StoreFixture& stores)
{
    stores.watch(stores.repositories("watch", {"p00", "p01"}));
    // Works on a copy of the rows and hands it back as a whole below. The rows keep the ids and
    // paths the scan gave them, which later lead from a group member to its folder.
    std::vector<FolderCache> rows = stores.store().state().cachedFolders;
    for (FolderCache& row : rows) {
        // Keeps what is already known about the project and starts from empty data where there is
        // none; the score and the report are then replaced.
        WibbeltData data = row.data.value_or(WibbeltData{});
        data.scoring.overallGemScore = 60;
        ReEntryReport report;
        report.vision = "household budget planner with receipts";
        data.report = report;
        row.data = data;
    }
    // The rows must be in the store before the computation, which groups what it finds there.
    stores.store().setCachedFolders(rows);
    ResonanceStore& resonance = stores.store().attach<ResonanceStore>();
    stores.await(resonance.computeResonances());
    // The reference points into the store's state, so callers copy the group before anything
    // changes it. front() needs at least one group, which the identical vision texts provide.
    return resonance.state().resonanceClusters.front();
}

// A project without a record, or with a record that lacks the flag, counts as not retired. A true
// result proves that the flag was written; a false one does not prove that a record exists.
bool retiredOnDisk(const QString& path)
{
    const auto record = StoreFixture::record(path);
    return record && record->retired.value_or(false);
}

// Returns the paths in the order of the group's member ids, so that an index into the list also
// picks the matching member card on the page. An id without a cached row is left out, which is why
// the caller checks the count before indexing.
QStringList memberPaths(const WibbeltStore& store, const ResonanceCluster& cluster)
{
    QStringList paths;
    for (const QUuid& id : cluster.memberIds)
        for (const FolderCache& row : store.state().cachedFolders)
            if (row.id == id)
                paths << row.path;
    return paths;
}

} // namespace

// Work that runs in the background is awaited or polled here. A plain comparison right after a
// click or a store call states more: the effect must be there when that call returns.
class LifecycleViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test and each data row. A group left by an earlier test could
    // otherwise be loaded again, and a p00 still in the trash would hold the very name that two
    // tests look for under Trash/files.
    void init()
    {
        QFile::remove(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Wibbelt/resonances.json");
        QDir(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash").removeRecursively();
    }

    // Takes one page from an empty store through rated rows to a computed group; the page has to
    // follow the store without being rebuilt by the test.
    void resonancePageShowsItsStates()
    {
        StoreFixture stores;
        ResonanceStore& resonance = stores.store().attach<ResonanceStore>();
        ResonancePage page(stores.store());
        QVERIFY(texts(page).contains("No Rated Projects Yet"));

        // Budget and Money share "household budget planner", while Notes has no such overlap with
        // them, so the computation below yields one group. Until it has run, the page reports no
        // resonances even for these rows.
        stores.store().setCachedFolders({rated(1, "Budget", "household budget planner with receipts"),
                                         rated(3, "Money", "household budget planner in the cloud"),
                                         rated(2, "Notes", "markdown notes for meetings")});
        QVERIFY(texts(page).contains("No Resonances Found"));
        QVERIFY(texts(page).contains("Your 3 rated projects don’t overlap in any notable way."));

        stores.await(resonance.computeResonances()); // no AI back end: word overlap
        QTRY_VERIFY(texts(page).contains("1 cluster"));
        QVERIFY(texts(page).contains("Get a Verdict"));
        QVERIFY(texts(page).contains("Budget"));
        QVERIFY(!test::screenshot(page, "resonance-page", QSize(760, 420)).isNull());

        // The second argument is the position of the group to open at once. With one group, 0
        // opens it, and 1 lies past the end and leaves nothing selected.
        ResonancePage detail(stores.store(), 0);
        QCOMPARE(detail.selectedId(), resonance.state().resonanceClusters.front().id);
        QVERIFY(texts(detail).contains("Create Merge Plan"));
        QVERIFY(!test::screenshot(detail, "resonance-detail", QSize(760, 420)).isNull());
        ResonancePage outside(stores.store(), 1);
        QVERIFY(!outside.selectedId());
    }

    void openProjectPageSelectsTheOverview_data()
    {
        // When the project's page is already selected, the selection does not change and the tab
        // alone has to. Both rows must end in the same place.
        QTest::addColumn<bool>("alreadySelected");
        QTest::newRow("another page shown") << false;
        QTest::newRow("its page shown on another tab") << true;
    }

    void openProjectPageSelectsTheOverview()
    {
        QFETCH(bool, alreadySelected);
        StoreFixture stores;
        const ResonanceCluster cluster = groupOfTwoRepositories(stores);
        // The second member is used on purpose: a button that opened the group's first project,
        // whichever card it sits on, would fail.
        const QUuid second = cluster.memberIds.at(1);
        // The route of a project page is its id without braces in upper case. QUuid writes lower
        // case, so without the conversion the comparison with the selection would fail.
        const QString route = second.toString(QUuid::WithoutBraces).toUpper();
        stores.store().setMainSelection(alreadySelected ? route : QString("tool:resonanz"));
        // Starts on a tab other than the overview, so that the click has something to change.
        stores.store().set(&StoreState::mainTab, ProjectTab::Bericht);
        ResonancePage page(stores.store(), 0);

        const auto open = buttonsNamed<ActionIcon>(page, "Open Project Page");
        QCOMPARE(open.size(), 2);
        QTest::mouseClick(open.at(1), Qt::LeftButton);
        QCOMPARE(stores.store().state().mainSelection, std::optional<QString>(route));
        QCOMPARE(stores.store().state().mainTab, ProjectTab::Overview);
    }

    // Editor and folder get the member's own path; retiring flips the record's flag both ways
    // and leaves the groups as they were.
    void memberButtonsOpenTheFolderAndRetire()
    {
        StoreFixture stores;
        stores.store().attach<LifecycleStore>();
        const ResonanceCluster cluster = groupOfTwoRepositories(stores);
        const ResonanceStore& resonance = stores.store().slice<ResonanceStore>();
        ResonancePage page(stores.store(), 0);
        QStringList edited;
        auto desktop = std::make_shared<test::FakeDesktopOpener>();
        // Requests to show a folder are recorded instead of opening a file manager, and the opener
        // set below does the same for the editor. Both must be in place before the first click.
        stores.store().setDesktop(desktop);
        page.setFolderOpeners({.openEditor = [&edited](const QString& path) { edited << path; }});
        const QStringList paths = memberPaths(stores.store(), cluster);
        QCOMPARE(paths.size(), 2);

        // Each member card carries these four icons in this order. Two cards give the list twice,
        // so an additional, missing or swapped icon fails the comparison.
        const QStringList order{"Open Project Page", "Open in Editor", "Show in Files", "Retire"};
        QStringList tips;
        for (const ActionIcon* icon : page.findChildren<ActionIcon*>())
            tips << icon->toolTip();
        QCOMPARE(tips, order + order);
        QVERIFY(!test::screenshot(page, "resonance-detail-members", QSize(760, 520)).isNull());

        // The editor is opened from the second card and the folder from the first, so a button
        // tied to the wrong member would report the other path.
        QTest::mouseClick(buttonsNamed<ActionIcon>(page, "Open in Editor").at(1), Qt::LeftButton);
        QTest::mouseClick(buttonsNamed<ActionIcon>(page, "Show in Files").at(0), Qt::LeftButton);
        QCOMPARE(edited, QStringList{paths.at(1)});
        QCOMPARE(desktop->asked(), QStringList{u"folder "_qs + paths.at(0)});

        QTest::mouseClick(buttonsNamed<ActionIcon>(page, "Retire").at(0), Qt::LeftButton);
        // The flag is written after the click has returned, so the disk is polled first, then the
        // page until its icon has changed.
        QTRY_VERIFY_WITH_TIMEOUT(retiredOnDisk(paths.at(0)), 20000);
        QTRY_COMPARE(buttonsNamed<ActionIcon>(page, "Reactivate").size(), 1);
        QCOMPARE(buttonsNamed<ActionIcon>(page, "Retire").size(), 1);
        QVERIFY(texts(page).join('\n').contains("Retired"));
        QVERIFY(!retiredOnDisk(paths.at(1)));

        // The icons are looked up anew for each click, because the one on the first card now goes
        // by "Reactivate" and the remaining "Retire" belongs to the second card.
        QTest::mouseClick(buttonsNamed<ActionIcon>(page, "Reactivate").at(0), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!retiredOnDisk(paths.at(0)), 20000);
        QTRY_COMPARE(buttonsNamed<ActionIcon>(page, "Retire").size(), 2);
        // Changing a record must not start a new grouping. The same group id and a page still open
        // on it show that the group was left in place.
        QVERIFY(!resonance.state().computingResonances);
        QCOMPARE(resonance.state().resonanceClusters.size(), std::size_t(1));
        QCOMPARE(resonance.state().resonanceClusters.front().id, cluster.id);
        QCOMPARE(page.selectedId(), std::optional<QUuid>(cluster.id));
    }

    // A member card shows the member's facts, the capsules only where they apply.
    void memberCardShowsTheFacts()
    {
        // 4 gives a score of 80, which the badge must announce. The row then gets one value for
        // each thing the card can show, including a dimension at 15 that has to appear as the gap.
        FolderCache target = rated(4, "Ledger", "household budget");
        target.data->retired = true;
        target.data->git.staleDays = 30;
        target.data->report->dimensions = std::vector<DimensionScore>{{"tests", "Tests", 15, {}}};
        ResonanceMemberCard targetCard(target, true, new QWidget);
        const QString shown = texts(targetCard).join('\n');
        for (const QString& text : QStringList{"Ledger", "Merge Target", "Retired", "Rated", "household budget",
                                               "Gap: Tests 15/100", "30 days ago"})
            QVERIFY2(shown.contains(text), qPrintable(text));
        QCOMPARE(targetCard.findChild<GemBadge*>()->accessibleName(), GemBadge::accessibleText(80));
        QVERIFY(targetCard.isMergeTarget());
        QVERIFY(!test::screenshot(targetCard, "resonance-member-card", QSize(560, 130)).isNull());

        // A row without any data: the card must cope with the empty optional and fall back to the
        // tier "Discovered", a badge of 0 and 0 days.
        ResonanceMemberCard bare({QUuid::createUuid(), "Bare", "/projects/Bare", std::nullopt, true}, false,
                                 new QWidget);
        const QStringList bareTexts = texts(bare);
        QCOMPARE(bare.findChild<GemBadge*>()->accessibleName(), GemBadge::accessibleText(0));
        QVERIFY(bareTexts.contains("Discovered"));
        QVERIFY(bareTexts.contains("0 days ago"));
        for (const QString& text : QStringList{"Merge Target", "Retired", "Gap:"})
            QVERIFY2(!bareTexts.join('\n').contains(text), qPrintable(text));
        QStringList outsideTheGem; // no second line: only name, tier and staleness
        // The badge has labels of its own. Those directly inside it are skipped, so that the exact
        // comparison below covers the card's own lines.
        for (const QLabel* label : bare.findChildren<QLabel*>())
            if (!qobject_cast<GemBadge*>(label->parentWidget()))
                outsideTheGem << label->text();
        // The parentheses keep the commas inside the braces from being read as separators of macro
        // arguments.
        QCOMPARE(outsideTheGem, (QStringList{"Bare", "Discovered", "0 days ago"}));
    }

    // A group with a verdict: the card shows the verdict instead of asking for one, and the
    // detail outlines the member the verdict names as merge target.
    void verdictShowsOnCardAndDetail()
    {
        StoreFixture stores;
        const FolderCache budget = rated(1, "Budget", "household budget planner with receipts");
        const FolderCache money = rated(3, "Money", "household budget planner in the cloud");
        stores.store().setCachedFolders({budget, money});
        // The verdict names its target as "money" while the project is called "Money", so the
        // member must be found regardless of case.
        const ResonanceVerdict verdict{"MERGE", "Both plan household budgets.", "Fold Budget into Money.",
                                       QString("money")};
        // The cache file lists the members by path, whereas a group in the store holds ids. The
        // rows with these paths are therefore put into the store before the cache is loaded. The
        // 0.8 must appear on the card as "80% similar" and "mergeKandidat" as "Merge Candidate".
        const ResonanceCache cache{{{{budget.path, money.path}, "mergeKandidat", 0.8f, verdict}}};
        // Goes through the file rather than setting the state, so writing the JSON, reading it
        // back and matching the paths are all part of the test.
        test::writeFile(ResonanceCache::defaultPath(), QJsonDocument(cache.toJson()).toJson());
        ResonanceStore& resonance = stores.store().attach<ResonanceStore>();
        resonance.loadResonanceCache();
        QCOMPARE(resonance.state().resonanceVerdicts.size(), 1);

        ResonancePage page(stores.store());
        const QStringList cardTexts = texts(page);
        for (const QString& text : QStringList{"Merge Candidate", "80% similar", "Both plan household budgets.",
                                               "Fold Budget into Money.", "→ Merge target: money"})
            QVERIFY2(cardTexts.contains(text), qPrintable(text));
        QVERIFY(!cardTexts.contains("Get a Verdict"));
        QStringList symbols;
        for (const SymbolIcon* icon : page.findChildren<SymbolIcon*>())
            symbols << icon->symbol();
        QVERIFY(symbols.contains("sparkles"));
        QVERIFY(!test::screenshot(page, "resonance-card-verdict", QSize(760, 420)).isNull());

        page.select(resonance.state().resonanceClusters.front().id);
        // The widgets of the list can outlive the switch until the event loop has run. They must
        // be gone before the texts are gathered, or the old card's "→ Merge target: money" would
        // still be found further down.
        QTRY_VERIFY(page.findChildren<Panel*>().isEmpty()); // the card list is gone
        QStringList targets;
        // Gathers the texts of the outlined cards alone, so finding Money and not Budget shows
        // that the right member is marked.
        for (const ResonanceMemberCard* card : page.findChildren<ResonanceMemberCard*>())
            if (card->isMergeTarget())
                targets << texts(*card);
        QVERIFY(targets.contains("Money"));
        QVERIFY(!targets.contains("Budget"));
        const QStringList detailTexts = texts(page);
        // The button uses the project's own name "Money", not the spelling in the verdict.
        QVERIFY(detailTexts.contains("Retire the Rest (Except Money)"));
        QVERIFY(detailTexts.contains("Merge Candidate"));
        QVERIFY(detailTexts.contains("Fold Budget into Money."));
        QVERIFY(!detailTexts.contains("→ Merge target: money")); // marked on the member card instead
        QVERIFY(!test::screenshot(page, "resonance-detail-verdict", QSize(760, 560)).isNull());
    }

    // The focus opens a group only when it changes to one; the way back clears it.
    void resonanceFocusOpensAGroup()
    {
        StoreFixture stores;
        ResonanceStore& resonance = stores.store().attach<ResonanceStore>();
        stores.store().setCachedFolders({rated(1, "Budget", "household budget planner with receipts"),
                                         rated(3, "Money", "household budget planner in the cloud"),
                                         rated(2, "Notes", "markdown notes for meetings")});
        stores.await(resonance.computeResonances());
        QCOMPARE(resonance.state().resonanceClusters.size(), std::size_t(1));
        // Held as an optional, like the empty one below, because QCOMPARE wants the same type on
        // both sides.
        const std::optional<QUuid> group = resonance.state().resonanceClusters.front().id;
        const std::optional<QUuid> none;
        resonance.setResonanceFocus(group);

        ResonancePage page(stores.store());
        // Set up after the rows and the groups are in place, so it counts what the focus changes
        // alone would cause.
        QSignalSpy storeChanges(&stores.store(), &WibbeltStore::changed);
        QVERIFY(!page.selectedId()); // the focus present when the page appears does not open it
        // The focus has to pass through empty: setting the same group again would be no change,
        // and the page reacts to changes.
        resonance.setResonanceFocus(none);
        QVERIFY(!page.selectedId());
        resonance.setResonanceFocus(group);
        QCOMPARE(page.selectedId(), group);
        QVERIFY(texts(page).contains("Create Merge Plan"));
        QCOMPARE(storeChanges.count(), 0); // the focus is the resonances' own: the store's other views hear nothing
        // Clearing the focus from outside does not close an open group; leaving it is up to the
        // page's own buttons.
        resonance.setResonanceFocus(none);
        QCOMPARE(page.selectedId(), group);
        QVERIFY(texts(page).contains("Create Merge Plan"));

        // Sets the focus once more, so that the way back has something to clear; otherwise the
        // check for an empty focus would pass by itself.
        resonance.setResonanceFocus(group);
        QTest::mouseClick(buttonsNamed<QPushButton>(page, "‹ All Resonances").at(0), Qt::LeftButton);
        QVERIFY(!page.selectedId());
        QCOMPARE(resonance.resonanceFocus(), none);
        QTRY_VERIFY(texts(page).contains("Get a Verdict"));

        // Ignoring the group goes back the same way.
        resonance.setResonanceFocus(group);
        QCOMPARE(page.selectedId(), group);
        // Besides going back, this removes the group from the store. It was the only one, so the
        // list ends up empty.
        QTest::mouseClick(buttonsNamed<QPushButton>(page, "Ignore").at(0), Qt::LeftButton);
        QVERIFY(!page.selectedId());
        QCOMPARE(resonance.resonanceFocus(), none);
        QVERIFY(resonance.state().resonanceClusters.empty());
    }

    // Whatever the delete button says, the dialog gives it the width its label needs, at every
    // interface text size.
    void theDeleteButtonShowsItsWholeLabel_data()
    {
        QTest::addColumn<std::optional<qint64>>("ahead");
        QTest::addColumn<std::optional<qint64>>("openPRs");
        QTest::addColumn<QString>("label");
        // An empty value means that the count is not known, which is not the same as 0: two zeros
        // give the plain label, two empty values the one that says unchecked.
        const std::optional<qint64> unknown;
        // Both commits and pull requests are at risk here, and the label names the commits; the
        // next row has no commits, so the pull request comes up.
        QTest::newRow("own commits") << std::optional<qint64>(3) << std::optional<qint64>(2)
                                     << "Delete — Fork with 3 Own Commits";
        QTest::newRow("one open pull request")
            << std::optional<qint64>(0) << std::optional<qint64>(1) << "Delete — Fork with 1 Open PR";
        QTest::newRow("nothing at risk") << std::optional<qint64>(0) << std::optional<qint64>(0)
                                         << "Delete Permanently";
        QTest::newRow("not checked") << unknown << unknown << "Delete — Fork Unchecked";
    }
    void theDeleteButtonShowsItsWholeLabel()
    {
        QFETCH(std::optional<qint64>, ahead);
        QFETCH(std::optional<qint64>, openPRs);
        QFETCH(QString, label);
        StoreFixture stores;
        LifecycleStore& lifecycle = stores.store().attach<LifecycleStore>();
        // The facts in order: the fork, the repository it was forked from, the commits it is ahead
        // and its open pull requests. The label must follow from these through the warning.
        const ForkLookup lookup = ForkLookup::own({"me/p00", "up/p00", ahead, openPRs});
        const DeleteWarning warning = DeleteWarning::of({"p00", lookup, false, true, QString("me/p00"), std::nullopt});
        for (const BrummholtTextSize size : TextSize::all) {
            QWidget window;
            // The text size is applied to the parent window before the dialog is created on it,
            // and each size gets a fresh window and dialog, so no layout is carried over from the
            // size before.
            Typography::apply(&window, TextSize::scale(size));
            window.show();
            DeleteProjectDialog dialog(lifecycle, DeleteRun{QUuid::createUuid(), "p00", warning, lookup.fork, {}},
                                       &window);
            dialog.show();
            // The button's width is settled once the window is on screen; measuring earlier could
            // read a size from before the layout.
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCOMPARE(dialog.deleteButton()->text(), label);
            // The label as drawn, its last glyph included, stands clear of the button's frame.
            QPushButton& button = *dialog.deleteButton();
            QStyleOptionButton option;
            option.initFrom(&button);
            option.rect = button.rect();
            // Asks the style for the area left for the contents within the button's frame, since
            // the full width of the button would count the frame as room for text.
            const int room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
            const int inked = button.fontMetrics().boundingRect(button.text()).width();
            // Asks for 4 pixels beyond the drawn text: a label of 200 pixels needs at least 204
            // within the frame. A failure prints both widths.
            QVERIFY2(inked + 4 <= room, qPrintable(u"%1 px of text in %2 px"_qs.arg(inked).arg(room)));
            // The measurement above covers the delete button alone; this check takes the whole
            // dialog.
            const QStringList squeezed = test::screenChecks::squeezedButtons(dialog);
            QVERIFY2(squeezed.isEmpty(), qPrintable(TextSize::toString(size) + u": "_qs + squeezed.join(u", "_qs)));
            // As the dialog stands, not resized to its size hint.
            QVERIFY(test::xscreen::save(dialog.grab().toImage(),
                                        u"delete-button-"_qs
                                            + QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-') + u'-'
                                            + TextSize::toString(size)));
        }
    }

    // The user's own fork, three commits ahead: the warning names them, and gh deletes the fork
    // only after the project's exact name was typed.
    void deletingAnOwnForkNeedsTheExactName()
    {
        test::FakeGh gh;
        // This answer supplies the fork, its owner, the repository it comes from and the branches.
        // The 3 from the comparison and the 2 from the pull request list below become the last two
        // facts of the lookup.
        gh.answer({"api", "repos/me/p00", "--jq", OwnForkCheck::factsFilter()}, "true\tme\tup/p00\tmain\tmain\n");
        gh.answerPrefix({"api", "repos/up/p00/compare/main...me:main"}, "3\n");
        gh.answerPrefix({"pr", "list", "-R", "up/p00"}, "2\n");
        // gh needs the delete_repo scope to delete a repository, so the status has to list it.
        gh.answerPrefix({"auth", "status"}, "", 0, "  ✓ Token scopes: repo, delete_repo\n");
        gh.answer({"repo", "delete", "me/p00", "--yes"}, "");
        StoreFixture stores;
        stores.store().changeConfig([](WibbeltConfig& config) { config.githubUsername = "me"; });
        const QString watch = stores.repositories("watch", {"p00"});
        // The remote must be set before the scan, which is what ties the folder to me/p00.
        test::GitRepo::existing(watch + "/p00").git({"remote", "add", "origin", "git@github.com:me/p00.git"});
        stores.watch(watch);
        stores.store().scanner()->scan(stores.store().state().discoveredProjects.front()); // the remote into the record
        stores.await(stores.store().cache().refreshCache());
        LifecycleStore& lifecycle = stores.store().attach<LifecycleStore>();
        const auto project = stores.store().state().discoveredProjects.front();

        // Runs the real check against the scripted gh, so the dialog gets facts read from gh's
        // answers instead of made-up ones.
        const ForkLookup lookup = OwnForkCheck::ownForkCheck("me/p00", "me", {});
        QCOMPARE(lookup, ForkLookup::own({"me/p00", "up/p00", 3, 2}));
        const DeleteWarning warning = DeleteWarning::of(
            {project.name, lookup, false, true, QString("me/p00"), std::nullopt});
        DeleteProjectDialog dialog(lifecycle, DeleteRun{project.id, project.name, warning, lookup.fork, {}});
        // Opening the dialog puts the project's name on the clipboard, ready to be pasted into the
        // name field.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("p00"));
        QVERIFY(texts(dialog).join('\n').contains(
            "Careful: 3 commits on your fork’s main branch that up/p00 does not have · 2 open pull requests from this "
            "fork — this is lost with the fork."));
        QCOMPARE(dialog.deleteButton()->text(), QString("Delete — Fork with 3 Own Commits"));
        QVERIFY(dialog.forkBox()->isChecked());
        QVERIFY(!test::screenshot(dialog, "delete-own-fork").isNull());

        // One letter short, a trailing space, and another case: the name is compared exactly and
        // not trimmed.
        for (const QString& wrong : {QString("p0"), QString("p00 "), QString("P00")}) {
            dialog.nameField()->setText(wrong);
            QVERIFY2(!dialog.deleteButton()->isEnabled(), qPrintable(wrong));
            // Clicks although the button is disabled, so that the checks below cover the deletion
            // itself and not just the button's look.
            QTest::mouseClick(dialog.deleteButton(), Qt::LeftButton);
        }
        // A delete would run gh on the I/O pool and answer as a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        QVERIFY(test::handleQueuedCalls(&dialog));
        QVERIFY(gh.callsStartingWith({"repo", "delete"}).isEmpty());
        QVERIFY(QFileInfo::exists(watch + "/p00"));

        dialog.nameField()->setText("p00");
        QVERIFY(dialog.deleteButton()->isEnabled());
        QTest::mouseClick(dialog.deleteButton(), Qt::LeftButton);
        // The status line comes after both steps, the folder and the GitHub repository, so the
        // calls and the trash can be checked below without further waiting.
        QTRY_COMPARE_WITH_TIMEOUT(stores.store().state().statusLine(),
                                  QString("🗑 p00 deleted — Folder in the Trash · GitHub repo me/p00 deleted"),
                                  20000);
        QCOMPARE(gh.callsStartingWith({"repo", "delete"}), (QList<QStringList>{{"repo", "delete", "me/p00", "--yes"}}));
        // The file must turn up in the trash: the folder was moved there, not erased.
        QVERIFY(QFileInfo::exists(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash/files/p00/README.md"));
    }

    void trashSheetMovesOnlyAfterTheCountIsTyped()
    {
        test::FakeGh gh;
        StoreFixture stores;
        const QString watch = stores.repositories("watch", {"p00", "p01"});
        // The folders cover three outcomes. p00 has its commits in an origin and counts as proven,
        // p01 has a commit that exists nowhere else and can be ticked by hand, and the folder
        // "loose" is no repository, so git gives no answer about it. Hence the 1 in the title and
        // the 1 in "Tick All 1".
        test::GitRepo::existing(watch + "/p00").pushToBareOrigin();
        test::GitRepo::existing(watch + "/p01").commit("more.txt", "x", "not pushed"); // unpushed: tickable
        stores.watch(watch);
        TrashStore& trash = stores.store().attach<TrashStore>();
        std::vector<TrashItem> items = trash.items();
        items.push_back({QUuid::createUuid(), "loose", watch + "/loose", PortfolioDecision::Verdict::Stopp});
        // The folder has to exist before the sheet is created, because the sheet then asks git
        // about each item.
        QDir().mkpath(watch + "/loose");

        TrashSheet sheet(trash, items);
        // The counts mean something once git has been asked about the projects, so nothing is read
        // from the sheet before that.
        QTRY_VERIFY_WITH_TIMEOUT(sheet.checked(), 20000);
        QVERIFY(texts(sheet).contains("Move 1 Projects to the Trash"));
        QVERIFY(texts(sheet).contains("Tick All 1"));
        QVERIFY(texts(sheet).contains("Git didn’t answer, so nothing is proven"));
        QVERIFY(!test::screenshot(sheet, "trash-sheet", QSize(600, 480)).isNull());
        sheet.setTyped("2");
        QVERIFY(!sheet.moveEnabled());
        // Blanks around the count are ignored, unlike in the name field of the delete dialog.
        sheet.setTyped(" 1\t");
        QVERIFY(sheet.moveEnabled());
        sheet.setTicked(items[1].id, true); // a tick changes the batch: the count is typed again
        QVERIFY(!sheet.moveEnabled());
        QVERIFY(texts(sheet).contains("Move 2 Projects to the Trash"));
        // Unticking brings the batch back to one project, and the count is entered again to match
        // it.
        sheet.setTicked(items[1].id, false);
        sheet.setTyped("1");
        sheet.run();
        // The balance stays empty until the move has ended, so its presence marks the end of the
        // run.
        QTRY_VERIFY_WITH_TIMEOUT(sheet.balance().has_value(), 20000);
        QCOMPARE(sheet.balance()->trashed, QStringList{"p00"});
        QVERIFY(texts(sheet).contains("✓ 1 in the Trash"));
        QVERIFY(QFileInfo::exists(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash/files/p00/README.md"));
        // The unpushed project was unticked again and must still lie where it was, with the file
        // that exists nowhere else.
        QVERIFY(QFileInfo::exists(watch + "/p01/more.txt"));
        QVERIFY(!test::screenshot(sheet, "trash-sheet-done", QSize(600, 300)).isNull());
    }
};

TAVRIN_TEST(LifecycleViewsTest)
#include "LifecycleViewsTest.moc"

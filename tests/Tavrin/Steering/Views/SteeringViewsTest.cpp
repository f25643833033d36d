/*
 * Exercises the steering's views directly over a scene store, without the main window: the
 * decision block, the steering bar, the verdict lists and the archive sheet. Most tests build
 * folders from scanned records, read their rows back from the scene, click or change the store,
 * and then check both the shown texts and the stored decision. Ages are counted from a fixed time,
 * so texts such as "28 days" stay the same. Clicks that store something are checked with a wait,
 * and the bar has to be handed its rows again after a change. Many tests also render a screenshot
 * and require that it is not null.
 */
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/ReadModel/GoalNoteSource.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Steering/FocusStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/Views/ArchiveSheet.h"
#include "Tavrin/Steering/Views/DecisionBlock.h"
#include "Tavrin/Steering/Views/QuickVerdicts.h"
#include "Tavrin/Steering/Views/SteeringBar.h"
#include "Tavrin/Steering/Views/VerdictList.h"
#include "Tavrin/Steering/Views/VerdictListRows.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "common/Defaults.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/Tavrin/Steering/SteeringLookups.h"
#include "tests/Tavrin/Steering/SteeringScene.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;
using Source = PortfolioDecision::Source;

namespace {

using Views = SteeringScene;

// A scanned record, last commit `stale` days before the views' time.
std::function<void(WibbeltData&)> scannedRecord(qint64 stale, qint64 gem,
                                                std::optional<PortfolioDecision> decision = {})
{
    // Captures by value, because the function runs after this call has returned. With stale = 100
    // the last commit falls on 2024-11-21, counted back from 2025-03-01.
    return [=](WibbeltData& d) {
        d.git.lastCommitDate = PortfolioDecision::iso(at("2025-03-01T12:00:00Z").addDays(-stale));
        d.git.totalCommits = 30;
        d.scoring.overallGemScore = gem;
        d.decision = decision;
    };
}

// Decisions made here come from the user, so the lists say "Decided by you". A review date in the
// past makes a decision due again.
PortfolioDecision verdictDecision(Verdict verdict, std::optional<QString> review = {})
{
    return decision(verdict, Source::User, std::move(review));
}

// The goals' notes as a test hands them to the read model: a note per project folder, and the
// last watch a reader asked for. No open goal beside them.
class HandedGoalNotes final : public GoalNoteSource {
public:
    QHash<QString, QString> notes;
    // Mutable because watching is const in the interface. A second watch replaces the first, so
    // one reader at most is told.
    mutable std::function<void()> changed;

    std::optional<QString> goalNote(const QString& path) const override
    {
        // A folder without an entry gives no note at all, which is not the same as an empty one.
        return notes.contains(path) ? std::optional(notes.value(path)) : std::nullopt;
    }
    // The context object is ignored, so the callback does not end with its reader. Call it only
    // while the views that asked for it are alive.
    void watchGoalNotes(QObject*, std::function<void()> told) const override { changed = std::move(told); }
    std::optional<OpenGoal> openGoal(const QString&) const override { return std::nullopt; }
    void watchGoals(QObject*, std::function<void()>) const override {}
};

} // namespace

class SteeringViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Another feature's page asks the steering's views for a bar or a project's block; without
    // the steering, or for a project without a row, there is none.
    void theBarAndTheBlockStandOnlyOverTheSteering()
    {
        Views v({folder(QStringLiteral("copy"), scannedRecord(100, 60))});
        const SteeringItem item = v.row(QStringLiteral("copy"));
        // The block comes without a parent, so the caller takes ownership.
        const std::unique_ptr<DecisionBlock> block(DecisionBlock::forProject(v.store(), item.id));
        QVERIFY(block);
        QVERIFY2(block->titleText().startsWith(QStringLiteral("Proposal: ")), qPrintable(block->titleText()));
        // An id no row has gives null instead of an empty block.
        QVERIFY(!DecisionBlock::forProject(v.store(), QUuid::createUuid()));
        QVERIFY(std::unique_ptr<SteeringBar>(SteeringBar::overStore(v.store())));
        // A store on which no steering slice was attached: the same id that worked above now gives
        // no block, and there is no bar either.
        StoreFixture bare;
        QVERIFY(!DecisionBlock::forProject(bare.store(), item.id));
        QVERIFY(!SteeringBar::overStore(bare.store()));
    }

    void aMergeAsksForItsTarget()
    {
        Views v({folder(QStringLiteral("copy"), scannedRecord(100, 60)),
                 folder(QStringLiteral("core"), scannedRecord(2, 80))});
        SteeringItem item = v.row(QStringLiteral("copy"));
        // The row's own proposal is replaced by a merge without a target, which the title shows as
        // "?". This fixes the case whatever the steering would propose for these records.
        item.proposal = {Verdict::Merge, SteeringEngine::Confidence::Offen, {"Same name as core"},
                         std::nullopt,   QStringLiteral("name-family"),     false};
        DecisionBlock block(*v.steering, item);
        block.show();
        QCOMPARE(block.titleText(), QStringLiteral("Proposal: Merge → ?"));
        // The proposed choice carries a different tooltip from the others, but its shortcut stays
        // in it.
        QCOMPARE(block.choiceButton(Verdict::Merge)->toolTip(), QStringLiteral("Steering proposal — Ctrl+Shift+Z"));
        QCOMPARE(block.choiceButton(Verdict::Park)->toolTip(), QStringLiteral("Park — Ctrl+Shift+P"));
        QVERIFY(!block.undoButton());
        QVERIFY(!test::screenshot(block, QStringLiteral("DecisionBlock-proposal"), QSize(620, 0)).isNull());

        QCOMPARE(block.choiceButton(Verdict::Merge)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
        block.choiceButton(Verdict::Merge)->click();
        // Merge is the choice that cannot be stored at once: the click opens a form for the target
        // and decides nothing yet.
        QVERIFY(block.mergeFormShown());
        QCOMPARE(block.mergeField()->text(), QString());
        QVERIFY(!block.mergeButton()->isEnabled());
        // Blanks and tabs count as no target, so the button must stay disabled.
        block.mergeField()->setText(QStringLiteral(" \t "));
        QVERIFY(!block.mergeButton()->isEnabled());
        block.mergeField()->setText(QStringLiteral("  core "));
        QVERIFY(block.mergeButton()->isEnabled());
        QVERIFY(!test::screenshot(block, QStringLiteral("DecisionBlock-merge"), QSize(620, 0)).isNull());
        block.mergeButton()->click();
        QTRY_VERIFY(v.stored(QStringLiteral("copy")).has_value());
        // The blanks around the typed name are cut off before storing: "  core " becomes "core".
        QCOMPARE(v.stored(QStringLiteral("copy"))->mergeInto, QStringLiteral("core"));
        QCOMPARE(v.stored(QStringLiteral("copy"))->source, Source::User);
        QVERIFY(!block.mergeFormShown());
    }

    void shortcutsDecideAtOnce()
    {
        Views v({folder(QStringLiteral("p"), scannedRecord(100, 60))});
        DecisionBlock block(*v.steering, v.row(QStringLiteral("p")));
        block.show();
        block.activateWindow();
        // Qt triggers a shortcut only in the active window, so the key press has to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(&block));
        QTest::keyClick(&block, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // Stop needs no second step, so the key alone must lead to a stored decision.
        QTRY_VERIFY(v.stored(QStringLiteral("p")).has_value());
        QCOMPARE(v.stored(QStringLiteral("p"))->verdict, Verdict::Stopp);
        QTRY_COMPARE(v.store().state().statusLine(), QStringLiteral("Stop: p"));
    }

    void aCountingDecisionShowsUndoInsteadOfChoices()
    {
        Views v({folder(QStringLiteral("kept"), scannedRecord(100, 60, verdictDecision(Verdict::Weiter))),
                 folder(QStringLiteral("due"),
                        scannedRecord(100, 60, verdictDecision(Verdict::Park, QStringLiteral("2025-02-01T00:00:00Z")))),
                 folder(QStringLiteral("legacy"), [](WibbeltData& d) { d.retired = true; })});
        DecisionBlock kept(*v.steering, v.row(QStringLiteral("kept")));
        QCOMPARE(kept.titleText(), QStringLiteral("Decided: Continue"));
        // While a decision counts, the block offers its undo and builds no choice buttons, so the
        // lookup below gives null.
        QVERIFY(kept.undoButton());
        QVERIFY(!kept.choiceButton(Verdict::Weiter));
        QVERIFY(!test::screenshot(kept, QStringLiteral("DecisionBlock-decided"), QSize(620, 0)).isNull());
        kept.undoButton()->click();
        QTRY_COMPARE(v.store().state().statusLine(), QStringLiteral("↩︎ kept open again"));

        DecisionBlock due(*v.steering, v.row(QStringLiteral("due")));
        // The review date, 1 February, lies before the scene's time of 1 March. The decision no
        // longer counts, so the choices and a proposal come back.
        QVERIFY(due.choiceButton(Verdict::Park));
        QVERIFY(due.titleText().startsWith(QStringLiteral("Proposal: ")));
        // Checked before the next line dereferences it; QVERIFY leaves the test when the label is
        // missing.
        QVERIFY(due.findChild<QLabel*>(QStringLiteral("pill")));
        QCOMPARE(due.findChild<QLabel*>(QStringLiteral("pill"))->text(), QStringLiteral("Review date reached"));
        QVERIFY(!test::screenshot(due, QStringLiteral("DecisionBlock-review-due"), QSize(620, 0)).isNull());
    }

    void theBarCountsSlicesAndOffersTheirActions()
    {
        Views v({folder(QStringLiteral("cold"), scannedRecord(400, 30)),
                 folder(QStringLiteral("frost"), scannedRecord(300, 20)),
                 folder(QStringLiteral("dormant"), scannedRecord(100, 60)),
                 folder(QStringLiteral("hot"), scannedRecord(1, 90)),
                 folder(QStringLiteral("go"), scannedRecord(5, 90, verdictDecision(Verdict::Weiter))),
                 folder(QStringLiteral("bare"))});
        v.store().changeConfig([](WibbeltConfig& c) { c.maxActiveProjects = 7; });
        SteeringBar bar(*v.steering);
        bar.setRows(v.steering->rows().steeringItems(), v.steering->rows().steeringItems());
        QStringList chips = bar.buttonTexts();
        // The counts are part of the captions, so finding a button by its text checks the number
        // as well.
        QVERIFY2(chips.contains(QStringLiteral("2 Likely")), qPrintable(chips.join(u'|')));
        QVERIFY(chips.contains(QStringLiteral("1 Clear")));
        QVERIFY(chips.contains(QStringLiteral("1 Active")));
        // Nothing is stopped yet, so the archive chip is there with a zero and cannot be clicked.
        QVERIFY(!bar.button(QStringLiteral("0 Archive"))->isEnabled());
        QVERIFY(!test::screenshot(bar, QStringLiteral("SteeringBar"), QSize(900, 0)).isNull());

        bar.button(QStringLiteral("2 Likely"))->click();
        QCOMPARE(bar.filter(), SteeringFilter::Wahrscheinlich);
        // Choosing the Likely slice brings up an action for it: both proposals are Stop, so one
        // button accepts the two together.
        QVERIFY2(bar.button(QStringLiteral("Accept 2 Stop")), qPrintable(bar.buttonTexts().join(u'|')));
        QVERIFY(!test::screenshot(bar, QStringLiteral("SteeringBar-likely"), QSize(900, 0)).isNull());
        bar.button(QStringLiteral("Accept 2 Stop"))->click();
        // The bulk run keeps the ids it decided; the undo offered below covers the same two.
        QTRY_COMPARE(v.steering->bulk().lastBulkIds().size(), size_t(2));
        // The bar does not fetch its rows itself. Without handing them over again it would still
        // work on the rows from before the decisions.
        bar.setRows(v.steering->rows().steeringItems(), v.steering->rows().steeringItems());
        QTRY_VERIFY(bar.button(QStringLiteral("Undo (2)")));
        QVERIFY(bar.button(QStringLiteral("Archive 2…")));
        // The bar itself only asks for archiving by signal, once per click; here nobody answers,
        // so the two projects stay and can be undone below.
        QSignalSpy archive(&bar, &SteeringBar::archiveRequested);
        bar.button(QStringLiteral("Archive 2…"))->click();
        QCOMPARE(archive.size(), 1);
        QVERIFY(!test::screenshot(bar, QStringLiteral("SteeringBar-balance"), QSize(900, 0)).isNull());
        bar.button(QStringLiteral("Undo (2)"))->click();
        QTRY_COMPARE(v.store().state().statusLine(), QStringLiteral("↩︎ 2 decisions undone"));
    }

    void tickedRowsThatAreNotYoursNeedTheCheckbox()
    {
        Views v({folder(QStringLiteral("theirs"), [](WibbeltData& d) {
            scannedRecord(100, 60)(d);
            d.git.githubUrl = QStringLiteral("https://github.com/octo/theirs");
        })});
        // The configured user is fenno but the repository belongs to octo, which makes the row one
        // that is not yours.
        v.store().changeConfig([](WibbeltConfig& c) { c.githubUsername = QStringLiteral("fenno"); });
        v.store().set(&StoreState::selectedProjectIds, QSet<QUuid>{v.row(QStringLiteral("theirs")).id});
        SteeringBar bar(*v.steering);
        bar.setRows(v.steering->rows().steeringItems(), v.steering->rows().steeringItems());
        bar.setFilter(SteeringFilter::Offen);
        // The row is ticked but held back, so the action counts 0 and is disabled until the user
        // includes it on purpose.
        QVERIFY(bar.button(QStringLiteral("Park 0")));
        QVERIFY(!bar.button(QStringLiteral("Park 0"))->isEnabled());
        auto* include = [&] {
            // Uses isVisibleTo because the bar itself is not on screen: it tells whether the box
            // would show if the bar did.
            for (QCheckBox* box : bar.findChildren<QCheckBox*>())
                if (box->isVisibleTo(&bar) && box->text() == QStringLiteral("Include 1 not yours"))
                    return box;
            // The cast gives both returns the same type; a bare nullptr would break the deduction
            // of the lambda's return type.
            return static_cast<QCheckBox*>(nullptr);
        }();
        QVERIFY(include);
        include->click();
        QVERIFY(bar.button(QStringLiteral("Park 1")));
        QVERIFY(bar.button(QStringLiteral("Park 1"))->isEnabled());
        QVERIFY(!test::screenshot(bar, QStringLiteral("SteeringBar-open"), QSize(900, 0)).isNull());
    }

    void verdictLists_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<QStringList>("texts");
        // Two projects continue against the limit of 1 that the test sets, so 2 - 1 = 1 is over.
        // alpha stands before Beta although it was added second and capitals come first in plain
        // code order: the sort ignores case.
        QTest::newRow("Continuing") << MainList::Weiter
                                    << QStringList{"⚠ 1 over your limit of 1 — park what is not up right now.", "alpha",
                                                   "Beta"};
        // due was parked on 1 February and is read on 1 March, hence 28 days. Its review date has
        // passed, so it gets a heading above the resting one, whose review is on 1 June.
        QTest::newRow("Parked") << MainList::Park
                                << QStringList{"Review date reached",
                                               "due",
                                               "Stop? · Parked for 28 days, nothing happened",
                                               "Resting",
                                               "rest",
                                               "Review Jun 1, 2025 · Decided by you"};
        QTest::newRow("Stopped") << MainList::Stopp
                                 << QStringList{"Still in the folder", "gone", "Decided by you · quiet for 400 days"};
        // due appears here as well as under Parked: once its review date is reached it needs a
        // decision again. The number in each heading counts the rows beneath it.
        QTest::newRow("Undecided")
            << MainList::Unentschieden
            << QStringList{"Likely proposal · 1", "due",  "Proposal: Stop · Parked for 28 days, nothing happened",
                           "Open proposal · 1",   "open", "Proposal: Park · Quiet for 100 days · Gem 60"};
    }
    void verdictLists()
    {
        QFETCH(MainList, list);
        QFETCH(QStringList, texts);
        Views v(listPortfolio());
        v.store().changeConfig([](WibbeltConfig& c) { c.maxActiveProjects = 1; });
        v.steering->sources().setActivityRoot(homeDir() + QStringLiteral("/no-sessions"));
        // The activity is loaded before the page is built, from a folder inside the test's home
        // and not from the default root, so the texts do not depend on sessions elsewhere or on
        // timing.
        v.fixture.await(v.steering->sources().refreshClaudeActivity());
        VerdictList page(*v.steering, list);
        QCOMPARE(page.texts(), texts);
        QVERIFY(page.firstRow());
        // The data tag goes into the picture's name, so the four lists do not overwrite each
        // other's screenshot.
        QVERIFY(!test::screenshot(page, QStringLiteral("VerdictList-") + QString::fromUtf8(QTest::currentDataTag()),
                                  QSize(560, 260))
                     .isNull());
    }

    // Continuing names each project's open goal, as the goals feature fills it into the read
    // model, and follows every change of the goals.
    void continuingNamesTheOpenGoals()
    {
        // Read by the store's hooks until it has settled, so declared before it.
        HandedGoalNotes goals;
        Views v(listPortfolio());
        // Notes are found by folder path, which is known only once the scene has made its rows.
        goals.notes.insert(v.row(QStringLiteral("alpha")).path, QStringLiteral("Goal: Ship it · 3 days left"));
        ProjectReadModel::forOwners(v.store()).provide<GoalNoteSource>(&goals);
        VerdictList page(*v.steering, MainList::Weiter);
        // Beta has no note and shows its name alone. The limit is not lowered in this test, so no
        // warning line comes first.
        QCOMPARE(page.texts(), (QStringList{"alpha", "Goal: Ship it · 3 days left", "Beta"}));
        QVERIFY(!test::screenshot(page, QStringLiteral("VerdictList-Continuing-goals"), QSize(560, 260)).isNull());
        goals.notes = {{v.row(QStringLiteral("Beta")).path, QStringLiteral("Goal: Launch · 1 day overdue")}};
        // Shows that a reader did ask to be told. It also guards the call below, since calling an
        // empty std::function throws.
        QVERIFY(goals.changed);
        // Replacing the map tells nobody, so the callback has to be run by hand, after the new
        // notes are in.
        goals.changed();
        QCOMPARE(page.texts(), (QStringList{"alpha", "Beta", "Goal: Launch · 1 day overdue"}));
    }

    // With three projects in Focus, a fourth one's "Set Focus" shows unavailable: a click on it
    // never reaches the store (whose refusal stays as a guard); once a place is free it acts.
    void setFocusIsUnavailableWhileThreeAreInFocus()
    {
        std::vector<FolderCache> working;
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")})
            working.push_back(folder(name, [](WibbeltData& d) {
                // scannedRecord returns a function, which is called here at once on the same
                // record before another field is added.
                scannedRecord(3, 80, verdictDecision(Verdict::Weiter))(d);
                d.inProgressSince = QStringLiteral("2025-02-01T09:00:00Z");
            }));
        Views v(std::move(working));
        // The focus is kept in the defaults, outside the store. It is cleared before the slice is
        // attached, so places taken by an earlier run cannot count towards the three.
        Defaults::standard().remove(FocusStore::defaultsKey());
        FocusStore& focus = v.store().attach<FocusStore>();
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            focus.setFocus(v.row(name).id, true);
        QCOMPARE(focus.focusPaths().size(), 3);
        VerdictList page(*v.steering, MainList::Weiter);
        page.resize(560, 520);
        page.show();
        // The click positions come from the laid-out view, so the page has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const auto actionAt = [&](const QString& name, const QString& caption) {
            // Worked out anew for each click by row and caption, as the caption changes between
            // "Set Focus" and "Remove Focus".
            return page.actionButtonRect(VerdictListRows::keyOf(v.row(name).id), caption).center();
        };
        // Both are noted before the click: an unchanged focus alone would also fit a refusal by
        // the store, which the status line would reveal.
        const QStringList full = focus.focusPaths();
        const QString status = v.store().state().statusLine();
        QTest::mouseClick(page.viewport(), Qt::LeftButton, {},
                          actionAt(QStringLiteral("d"), QStringLiteral("Set Focus")));
        QCOMPARE(focus.focusPaths(), full);
        QCOMPARE(v.store().state().statusLine(), status); // not even a refusal: never asked
        QVERIFY(!test::screenshot(page, QStringLiteral("VerdictList-focus-full"), QSize(560, 520)).isNull());

        // Giving up a's place takes the count from 3 to 2, and the same action on d that did
        // nothing before now fills it again.
        QTest::mouseClick(page.viewport(), Qt::LeftButton, {},
                          actionAt(QStringLiteral("a"), QStringLiteral("Remove Focus")));
        QCOMPARE(focus.focusPaths().size(), 2);
        QTest::mouseClick(page.viewport(), Qt::LeftButton, {},
                          actionAt(QStringLiteral("d"), QStringLiteral("Set Focus")));
        QCOMPARE(focus.focusPaths().size(), 3);
        QVERIFY(focus.focusPaths().contains(v.row(QStringLiteral("d")).path));
    }

    void aQuickDecisionMovesTheSelectionOn()
    {
        Views v({folder(QStringLiteral("a"), scannedRecord(100, 60)),
                 folder(QStringLiteral("b"), scannedRecord(100, 61)),
                 folder(QStringLiteral("c"), scannedRecord(100, 62))});
        VerdictList page(*v.steering, MainList::Unentschieden);
        page.resize(420, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Rows a, b, c in that order: a click on a quick button of the last one.
        const QRect stop = page.quickButtonRect(VerdictListRows::keyOf(v.row(QStringLiteral("c")).id),
                                                QuickVerdicts::keyOf(Verdict::Stopp));
        // An empty rectangle would mean that the row or its button was not found, and the click
        // below would land somewhere else.
        QVERIFY(!stop.isEmpty());
        QTest::mouseClick(page.viewport(), Qt::LeftButton, {}, stop.center());
        // c was the last row, so there is no next one and the selection goes back to b. It is
        // compared without waiting: the selection moves on before the decision is known to be
        // stored.
        QCOMPARE(v.store().state().mainSelection,
                 v.row(QStringLiteral("b")).id.toString(QUuid::WithoutBraces).toUpper());
        QTRY_VERIFY(v.stored(QStringLiteral("c")).has_value());
        QCOMPARE(v.stored(QStringLiteral("c"))->verdict, Verdict::Stopp);
        QCOMPARE(page.selectedRoute(), v.store().state().mainSelection);
    }

    void allProjectsFollowTheSearch()
    {
        Views v(listPortfolio());
        VerdictList page(*v.steering, MainList::Alle);
        QCOMPARE(page.texts().mid(0, 2), (QStringList{"alpha", "Continue · Decided by you"}));
        v.store().set(&StoreState::mainSearch, QStringLiteral("zzz"));
        // An empty result shows as a single line of text, which is not a row to open: firstRow
        // gives nothing.
        QCOMPARE(page.texts(), QStringList{"Nothing matches “zzz”."});
        QCOMPARE(page.firstRow(), std::nullopt);
        // The blanks around the word do no harm, and rest is found by its verdict, since its name
        // does not contain "park".
        v.store().set(&StoreState::mainSearch, QStringLiteral(" park "));
        QVERIFY(page.texts().contains(QStringLiteral("rest")));
        QVERIFY(!page.texts().contains(QStringLiteral("alpha")));
        QVERIFY(!test::screenshot(page, QStringLiteral("AllProjects-search"), QSize(560, 260)).isNull());
    }

    // Only a change of what the list shows reaches its views: a status line changes nothing,
    // the search (navigation) does.
    void aListSignalsOnlyWhatItShows()
    {
        Views v(listPortfolio());
        VerdictList page(*v.steering, MainList::Alle);
        QStringList signalled;
        // These two signals share one signature and fit in one loop; the others differ and are
        // connected one by one.
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(&page.rows(), signal, &page, [&signalled] { signalled << QStringLiteral("rows"); });
        connect(&page.rows(), &QAbstractItemModel::dataChanged, &page,
                [&signalled] { signalled << QStringLiteral("data"); });
        connect(&page.rows(), &QAbstractItemModel::layoutChanged, &page,
                [&signalled] { signalled << QStringLiteral("layout"); });
        connect(&page.rows(), &QAbstractItemModel::modelReset, &page,
                [&signalled] { signalled << QStringLiteral("reset"); });
        v.store().reportStatus(lcStore(), QStringLiteral("Scanning 6 projects"));
        v.store().changeConfig([](WibbeltConfig& c) { c.scanIntervalHours = 12; });
        // Neither the status line nor the scan interval appears in a row, so the model must stay
        // silent for both.
        QCOMPARE(signalled, QStringList());
        v.store().set(&StoreState::mainSearch, QStringLiteral("alpha"));
        QCOMPARE(page.texts().mid(0, 1), QStringList{"alpha"});
        // alpha stands first, so the rows behind it leave as one block and give one signal.
        // Separate removals or a reset would make this list differ.
        QCOMPARE(signalled, QStringList{"rows"});
    }

    void theNeighbourIsTheNextRowElseTheOneBefore_data()
    {
        QTest::addColumn<QString>("rows"); // "#" stands for a heading
        QTest::addColumn<QString>("decided");
        QTest::addColumn<QString>("neighbour"); // empty: none
        QTest::newRow("in the middle") << QStringLiteral("a b c") << QStringLiteral("b") << QStringLiteral("c");
        QTest::newRow("the last") << QStringLiteral("a b c") << QStringLiteral("c") << QStringLiteral("b");
        // A heading between two rows is skipped: after a comes the second heading, so the
        // neighbour is b.
        QTest::newRow("across a heading") << QStringLiteral("# a # b") << QStringLiteral("a") << QStringLiteral("b");
        QTest::newRow("alone") << QStringLiteral("# a") << QStringLiteral("a") << QString();
        // A route that is not in the list has no neighbour, even though another row is there to
        // choose.
        QTest::newRow("not listed") << QStringLiteral("a") << QStringLiteral("x") << QString();
    }
    void theNeighbourIsTheNextRowElseTheOneBefore()
    {
        QFETCH(QString, rows);
        QFETCH(QString, decided);
        QFETCH(QString, neighbour);
        std::vector<ListRow> lines;
        // A heading takes its line number as key, so "# a # b" gives the headings "0" and "2" and
        // no key occurs twice.
        for (const QString& name : rows.split(u' '))
            lines.push_back(name == u'#' ? ListRow::section(QString::number(lines.size()), QStringLiteral("Heading"))
                                         : ListRow::item(u"row:" + name, name, {}, std::nullopt, name));
        const auto found = VerdictListRows::neighbourRoute(lines, u"row:" + decided);
        QCOMPARE(found.value_or(QString()), neighbour);
    }

    void stoppedPreselectsARowStillInTheFolder()
    {
        // Both projects are stopped and equally old; they differ in that one is frozen.
        Views v({folder(QStringLiteral("frozen"),
                        [](WibbeltData& d) {
                            scannedRecord(400, 20, verdictDecision(Verdict::Stopp))(d);
                            d.frozen = true;
                        }),
                 folder(QStringLiteral("gone"), scannedRecord(400, 20, verdictDecision(Verdict::Stopp)))});
        VerdictList stopped(*v.steering, MainList::Stopp);
        QCOMPARE(stopped.texts().mid(0, 2), (QStringList{"Still in the folder", "gone"}));
        // The frozen project is passed over although its name sorts first; the preselected row is
        // one whose folder still has to be dealt with.
        QCOMPARE(stopped.firstRow(), MainRoute::ofProject(v.row(QStringLiteral("gone")).id));
        VerdictList all(*v.steering, MainList::Alle);
        // All Projects makes no such difference and starts with its first row, the frozen one.
        QCOMPARE(all.firstRow(), MainRoute::ofProject(v.row(QStringLiteral("frozen")).id));
    }

    void allProjectsShowNewMatchesOnceTheSearchDocumentsAreBuilt()
    {
        Views v(listPortfolio());
        // The word stands only in alpha's README on disk, so neither a name nor a verdict can
        // match it.
        test::writeFile(v.row(QStringLiteral("alpha")).path + QStringLiteral("/README.md"),
                        "Charts the tides of the harbour");
        SearchStore& search = v.store().search();
        search.setRebuildDelay(std::chrono::milliseconds(0));
        VerdictList page(*v.steering, MainList::Alle);
        v.store().set(&StoreState::mainSearch, QStringLiteral("harbour"));
        // Before the search documents are built the README's text is unknown, so the same search
        // finds nothing yet.
        QCOMPARE(page.texts(), QStringList{"Nothing matches “harbour”."});
        search.rebuildSearchDocs();
        QTRY_VERIFY(!search.state().searchDocs.isEmpty());
        // The search is not set again: the finished documents alone must make the page list its
        // new match.
        QCOMPARE(page.texts().value(0), QStringLiteral("alpha"));
        QCOMPARE(page.firstRow(), v.row(QStringLiteral("alpha")).id.toString(QUuid::WithoutBraces).toUpper());
    }

    void theRowsFollowTheSelectionWithoutARebuild()
    {
        Views v(listPortfolio());
        VerdictList page(*v.steering, MainList::Alle);
        // The spies start before the first selection, so they see whatever setting or clearing it
        // causes in the model.
        QSignalSpy changed(&page.rows(), &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&page.rows(), &QAbstractItemModel::rowsRemoved);
        QCOMPARE(page.selectedRoute(), std::nullopt);
        const QString rest = MainRoute::ofProject(v.row(QStringLiteral("rest")).id);
        v.store().setMainSelection(rest);
        QCOMPARE(page.selectedRoute(), std::optional(rest));
        v.store().setMainSelection(std::nullopt);
        QCOMPARE(page.selectedRoute(), std::nullopt);
        // The selection belongs to the view, not to the model's rows, so both changes together
        // must leave the two counts at 0 + 0.
        QCOMPARE(changed.size() + removed.size(), 0); // the same rows, highlighted afresh
    }

    void theArchiveSheetConfirmsThenShowsTheBalance()
    {
        SteeringItem own = Row(QStringLiteral("alpha")).decided(decision(Verdict::Stopp));
        own.githubUrl = QStringLiteral("https://github.com/fenno/alpha");
        own.origin = RepoOrigin::OwnPersonal;
        SteeringItem local = Row(QStringLiteral("notes")).decided(decision(Verdict::Merge));
        // Declared before the sheet, whose task writes into it by reference, so that it outlives
        // the sheet.
        std::vector<SteeringItem> handed;
        ArchiveSheet sheet({own, local}, [&handed](std::vector<SteeringItem> items) -> QCoro::Task<ArchiveBalance> {
            handed = items;
            ArchiveBalance balance;
            balance.moved = {QStringLiteral("alpha"), QStringLiteral("notes")};
            // alpha is both moved and failed: its folder went to the archive but its repository
            // did not. The sheet has to report the two apart.
            balance.remoteFailed = {QStringLiteral("alpha")};
            co_return balance;
        });
        QCOMPARE(sheet.texts().mid(0, 1), QStringList{"Archive 2 Projects"});
        QVERIFY(sheet.texts().contains(QStringLiteral("1 of them on GitHub · Owner: fenno · 1 without remote")));
        // Title and subtitle alternate: the GitHub address is cut to owner and name, and a project
        // without one says "no remote".
        QCOMPARE(sheet.list().rows().texts(), (QStringList{"alpha", "fenno/alpha", "notes", "no remote"}));
        QCOMPARE(sheet.list().rows().rowAt(0).trailing, QStringLiteral("Own repo"));
        QVERIFY(!test::screenshot(sheet, QStringLiteral("ArchiveSheet-confirm"), QSize(600, 360)).isNull());
        sheet.archiveButton()->click();
        // The click starts a task, and the sheet counts as running until the balance is back. Only
        // then do the result texts replace the question.
        QTRY_VERIFY(!sheet.running());
        QCOMPARE(handed.size(), size_t(2));
        QCOMPARE(sheet.texts(),
                 (QStringList{"Archived", "✓ 2 moved locally to _Archive/",
                              "⚠ 1 NOT archived on GitHub (the folder was moved): alpha"}));
        QVERIFY(!test::screenshot(sheet, QStringLiteral("ArchiveSheet-result"), QSize(600, 300)).isNull());
    }

private:
    // The portfolio that several list tests share. The order here is not the order on show, so the
    // expected texts also check the sorting; changing a record shifts the texts in
    // verdictLists_data.
    static std::vector<FolderCache> listPortfolio()
    {
        return {folder(QStringLiteral("Beta"), scannedRecord(3, 80, verdictDecision(Verdict::Weiter))),
                folder(QStringLiteral("alpha"), scannedRecord(3, 80, verdictDecision(Verdict::Weiter))),
                folder(QStringLiteral("rest"),
                       scannedRecord(100, 60, verdictDecision(Verdict::Park, QStringLiteral("2025-06-01T12:00:00Z")))),
                folder(QStringLiteral("due"),
                       [](WibbeltData& d) {
                           scannedRecord(100, 60,
                                         verdictDecision(Verdict::Park, QStringLiteral("2025-02-01T00:00:00Z")))(d);
                           // Moves the decision to the day of its review date. The last commit,
                           // 100 days back, is older than that, in line with "nothing happened" in
                           // the lists.
                           d.decision->decidedAt = QStringLiteral("2025-02-01T00:00:00Z");
                           // The scan status has to exist before the next line writes through it.
                           d.scan = ScanStatus{};
                           d.scan->git = ScanStamp{QStringLiteral("2025-02-28T12:00:00Z"), std::nullopt, std::nullopt};
                       }),
                folder(QStringLiteral("gone"),
                       [](WibbeltData& d) { scannedRecord(400, 20, verdictDecision(Verdict::Stopp))(d); }),
                folder(QStringLiteral("open"), scannedRecord(100, 60))};
    }
};

TAVRIN_TEST(SteeringViewsTest)
#include "SteeringViewsTest.moc"

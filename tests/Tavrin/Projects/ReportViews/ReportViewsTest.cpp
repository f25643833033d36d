#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/EmptyTabState.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Projects/Views/ArchDiagramView.h"
#include "Tavrin/Projects/Views/ArchPanel.h"
#include "Tavrin/Projects/Views/DeepHint.h"
#include "Tavrin/Projects/Views/DemandPanel.h"
#include "Tavrin/Projects/Views/HealthPanel.h"
#include "Tavrin/Projects/Views/IntentEditor.h"
#include "Tavrin/Projects/Views/LandingUrlCard.h"
#include "Tavrin/Projects/Views/MarketingView.h"
#include "Tavrin/Projects/Views/ProjectActionsMenu.h"
#include "Tavrin/Projects/Views/ProjectReportPage.h"
#include "Tavrin/Projects/Views/ProjectRoute.h"
#include "Tavrin/Projects/Views/ReadmeTab.h"
#include "Tavrin/Projects/Views/RoadmapPanel.h"
#include "Tavrin/Projects/Views/ScoreBar.h"
#include "Tavrin/Projects/Views/SetupCheckCard.h"
#include "Tavrin/Projects/Views/StackPanel.h"
#include "Tavrin/Projects/Views/ThreadsPanel.h"
#include "Tavrin/Projects/Views/TimelinePanel.h"
#include "Tavrin/Projects/Views/VisionPanel.h"
#include "Tavrin/Steering/Views/DecisionBlock.h"
#include "Tavrin/Store/ProjectCache.h"
#include "tests/Tavrin/Projects/Report/CockpitReport.h"
#include "tests/Tavrin/Projects/ReportViews/ReportStore.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StatusLog.h"

#include <QDialog>
#include <QFile>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;
using MenuAction = ProjectMenuEntry::Action;

namespace {

// A retired project whose retirement came from the user's decision to stop it.
WibbeltData stoppedRecord()
{
    WibbeltData record;
    record.retired = true;
    PortfolioDecision decision;
    decision.verdict = Verdict::Stopp;
    decision.reason = u"Not worth it"_qs;
    decision.decidedAt = u"2026-11-01T10:00:00Z"_qs;
    decision.retiredBefore = false;
    record.decision = decision;
    return record;
}

// Counts the pixels of one colour.
int pixelsOf(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

// The menu with every question answered `answer`, the questions kept.
struct AnsweredMenu {
    ProjectActionsMenu menu;
    QList<ProjectQuestion> asked;
    QList<QDialog*> dialogs;

    AnsweredMenu(WibbeltStore& store, const QUuid& id, bool answer) : menu(store, id)
    {
        menu.setAsker([this, answer](const ProjectQuestion& question, const std::function<void()>& confirmed) {
            asked << question;
            if (answer)
                confirmed();
        });
        menu.setDialogPresenter([this](QDialog* dialog) { dialogs << dialog; });
    }
};

} // namespace

class ReportViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A negative score from a model draws an empty track, not a bar reaching back over the label.
    void scoreBarFillNeverGoesBelowZero_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("filled");
        QTest::newRow("negative") << qint64(-30) << false;
        QTest::newRow("zero") << qint64(0) << false;
        QTest::newRow("half") << qint64(50) << true;
        QTest::newRow("above the scale") << qint64(150) << true;
    }

    void scoreBarFillNeverGoesBelowZero()
    {
        QFETCH(qint64, value);
        QFETCH(bool, filled);
        ScoreBar bar(u"Tests"_qs, value, u"#ff0000"_qs, 60);
        const QImage image = test::screenshot(bar, u"ScoreBar-"_qs + QString::fromUtf8(QTest::currentDataTag()),
                                              QSize(320, 20));
        QVERIFY(bar.fillRect().width() >= 0);
        QCOMPARE(bar.fillRect().left(), bar.trackRect().left());
        QCOMPARE(pixelsOf(image, QColor(255, 0, 0)) > 0, filled);
        // The fill stays out of the label and the value columns.
        const QImage label = image.copy(0, 0, int(bar.trackRect().left()) - 1, image.height());
        QCOMPARE(pixelsOf(label, QColor(255, 0, 0)), 0);
        const QImage figure = image.copy(int(bar.trackRect().right()) + 9, 0, 30, image.height());
        QCOMPARE(pixelsOf(figure, QColor(255, 0, 0)), 0);
    }

    // Reactivating a project the user stopped asks first, then turns the decision into
    // "Continue" with the stop kept as its history: Undo brings the stop and the retirement back.
    void reactivatingAStoppedProjectAsksAndStaysUndoable()
    {
        ReportStore report({{u"notes"_qs, stoppedRecord()}});
        const QUuid id = report.row(0).id;
        {
            AnsweredMenu declined(report.store(), id, false);
            QCOMPARE(declined.menu.entries().at(4).title, u"Reactivate"_qs);
            declined.menu.trigger(MenuAction::Reactivate);
            QCOMPARE(declined.asked.size(), 1);
            QCOMPARE(declined.asked.first().title, u"Reactivate “notes”?"_qs);
        }
        // Nothing happened; a write the refusal had started would show below, as the decision
        // the reactivation replaces and the one its undo brings back.
        QCOMPARE(report.onDisk(0)->decision->verdict, Verdict::Stopp);
        QCOMPARE(report.onDisk(0)->retired, true);

        AnsweredMenu accepted(report.store(), id, true);
        accepted.menu.trigger(MenuAction::Reactivate);
        QTRY_COMPARE(report.onDisk(0)->decision->verdict, Verdict::Weiter);
        const WibbeltData reactivated = *report.onDisk(0);
        QCOMPARE(reactivated.retired, false);
        QVERIFY(reactivated.decision->previous);
        QCOMPARE(reactivated.decision->previous->verdict, Verdict::Stopp);
        QTRY_VERIFY(report.row(0).data && report.row(0).data->decision
                    && report.row(0).data->decision->verdict == Verdict::Weiter);

        QVERIFY(report.steering.decisions().undoDecision(id));
        QTRY_COMPARE(report.onDisk(0)->decision->verdict, Verdict::Stopp);
        QCOMPARE(report.onDisk(0)->retired, true);
        QCOMPARE(report.onDisk(0)->decision->reason, u"Not worth it"_qs);
    }

    // Without a decision, reactivating is only the retired flag, at once.
    void reactivatingWithoutADecisionDoesNotAsk()
    {
        WibbeltData record;
        record.retired = true;
        ReportStore report({{u"notes"_qs, record}});
        AnsweredMenu menu(report.store(), report.row(0).id, false);
        menu.menu.trigger(MenuAction::Reactivate);
        QVERIFY(menu.asked.isEmpty());
        QTRY_COMPARE(report.onDisk(0)->retired.value_or(true), false);
    }

    // Retiring and archiving change nothing until the question is answered yes; deleting opens
    // the typed-name confirmation.
    void irreversibleActionsAskFirst()
    {
        WibbeltData record;
        record.git.githubUrl = u"git@github.com:mara/notes.git"_qs;
        ReportStore report({{u"notes"_qs, record}});
        const QUuid id = report.row(0).id;
        AnsweredMenu menu(report.store(), id, false);
        menu.menu.trigger(MenuAction::Retire);
        menu.menu.trigger(MenuAction::Archive);
        QCOMPARE(menu.asked.size(), 2);
        QCOMPARE(menu.asked.at(0).title, u"Retire “notes”?"_qs);
        QVERIFY(menu.asked.at(1).message.startsWith(u"The GitHub repo mara/notes gets archived"_qs));
        // A change would be written on the I/O pool and answer as a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        QVERIFY(test::handleQueuedCalls(&menu.menu));
        QVERIFY(!report.onDisk(0)->retired.value_or(false));
        QVERIFY(QFileInfo::exists(report.row(0).path));

        menu.menu.trigger(MenuAction::Delete);
        QTRY_COMPARE_WITH_TIMEOUT(menu.dialogs.size(), 1, 20000); // after the look outside the folder
        auto* button = menu.dialogs.first()->findChild<QPushButton*>();
        QVERIFY(button);
        delete menu.dialogs.first();
        QVERIFY(QFileInfo::exists(report.row(0).path));
    }

    void theMenusOwnQuestionGoesWithTheMenu_data()
    {
        QTest::addColumn<bool>("menuGoesFirst");
        QTest::newRow("answered") << false;
        QTest::newRow("menu gone before the answer") << true;
    }

    // The menu asks over itself without waiting for the answer; a menu that goes before the
    // answer (its page rebuilt) takes the question with it and retires nothing.
    void theMenusOwnQuestionGoesWithTheMenu()
    {
        QFETCH(bool, menuGoesFirst);
        ReportStore report({{u"notes"_qs, WibbeltData{}}});
        auto menu = std::make_unique<ProjectActionsMenu>(report.store(), report.row(0).id);
        menu->show();
        menu->trigger(MenuAction::Retire);
        QPointer<Confirmation> box = menu->findChild<Confirmation*>();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), u"Retire “notes”?"_qs);
        QCOMPARE(box->defaultButton(), &box->cancelButton());
        if (menuGoesFirst) {
            menu.reset();
            QVERIFY(!box);
            // A change would be written on the I/O pool and answer as a queued call.
            QVERIFY(test::waitForPoolWorkEnded());
            QVERIFY(test::handleQueuedCalls(&report.store()));
            QVERIFY(!report.onDisk(0)->retired.value_or(false));
        } else {
            box->confirmButton().click();
            QTRY_VERIFY(report.onDisk(0)->retired.value_or(false));
        }
    }

    void ownerIntentIsSavedBeforeTheEditorCloses_data()
    {
        QTest::addColumn<bool>("breakRecord");
        QTest::newRow("stored") << false;
        QTest::newRow("write fails") << true;
    }

    // Save waits for the write: a stored description closes the editor and reaches the card; a
    // failed write keeps the editor open with the text and a warning, and no success text shows.
    void ownerIntentIsSavedBeforeTheEditorCloses()
    {
        QFETCH(bool, breakRecord);
        WibbeltData record = cockpitRecord();
        record.ownerIntent = OwnerIntent{u"Old words"_qs, std::nullopt};
        ReportStore report({{u"notes"_qs, record}});
        ProjectReportPage page(report.store(), report.row(0).id, ProjectTab::Bericht);
        if (breakRecord) { // a folder where the record file belongs: no write can succeed
            QFile::remove(report.row(0).path + u"/.wibbelt"_qs);
            QDir().mkpath(report.row(0).path + u"/.wibbelt/x"_qs);
        }
        StatusLog statuses(report.store());
        auto* vision = page.findChild<VisionPanel*>();
        QVERIFY(vision && vision->editButton());
        vision->editButton()->click();
        QPointer<IntentEditor> editor = page.intentEditor();
        QVERIFY(editor);
        QCOMPARE(editor->text(), u"Old words"_qs);
        editor->field()->setPlainText(u"  Notes that sync without a server \n"_qs);
        editor->saveButton()->click();
        QVERIFY(statuses.lines().isEmpty()); // nothing said before the write
        if (breakRecord) {
            QTRY_COMPARE(statuses.lines().size(), 1);
            QVERIFY2(statuses.lines().first().startsWith(u"⚠️ notes: your description not saved"_qs),
                     qPrintable(statuses.lines().first()));
            QTRY_VERIFY(!editor->warning().isEmpty());
            QVERIFY(editor->isVisible());
            QCOMPARE(editor->text(), u"  Notes that sync without a server \n"_qs);
            QVERIFY(editor->saveButton()->isEnabled());
        } else {
            QTRY_VERIFY(!editor);
            QCOMPARE(statuses.lines(),
                     QStringList{u"notes: your description saved — applies from the next analysis"_qs});
            QCOMPARE(report.onDisk(0)->ownerIntent->text, u"Notes that sync without a server"_qs);
            QTRY_COMPARE(page.findChild<VisionPanel*>()->card().main, u"Notes that sync without a server"_qs);
        }
    }

    // A description one character past the cap on handed texts is refused whole in the editor:
    // it says so, keeps the words, and the record keeps the description it had.
    void aDescriptionPastTheCapIsRefusedWhole()
    {
        WibbeltData record = cockpitRecord();
        record.ownerIntent = OwnerIntent{u"Old words"_qs, std::nullopt};
        ReportStore report({{u"notes"_qs, record}});
        ProjectReportPage page(report.store(), report.row(0).id, ProjectTab::Bericht);
        StatusLog statuses(report.store());
        page.openIntentEditor();
        QPointer<IntentEditor> editor = page.intentEditor();
        QVERIFY(editor);
        const QString typed(65537, u'w');
        editor->field()->setPlainText(typed);
        editor->saveButton()->click();
        QCOMPARE(
            editor->warning(),
            u"⚠️ Not saved — too long (65,537 characters, at most 65,536). Your description is still here."_qs);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), typed);
        QVERIFY(editor->saveButton()->isEnabled());
        QVERIFY(statuses.lines().isEmpty());
        QCOMPARE(report.onDisk(0)->ownerIntent->text, u"Old words"_qs);
    }

    // Cancel leaves the stored text, and the next opening starts from it again.
    void cancelLeavesTheDescription()
    {
        WibbeltData record = cockpitRecord();
        ReportStore report({{u"notes"_qs, record}});
        ProjectReportPage page(report.store(), report.row(0).id, ProjectTab::Bericht);
        page.openIntentEditor();
        QPointer<IntentEditor> editor = page.intentEditor();
        editor->field()->setPlainText(u"abandoned"_qs);
        editor->cancelButton()->click();
        QTRY_VERIFY(!editor);
        page.openIntentEditor();
        QCOMPARE(page.intentEditor()->text(), QString());
        QVERIFY(!report.onDisk(0)->ownerIntent);
    }

    // A full report builds the first screen at once and every other card right after.
    void aFullReportShowsEachPanel()
    {
        ReportStore report({{u"notes"_qs, cockpitRecord()}});
        ProjectReportPage page(report.store(), report.row(0).id, ProjectTab::Bericht);
        QVERIFY(page.findChild<QWidget*>(u"visionPanel"_qs));
        QVERIFY(!page.complete());
        QVERIFY(!page.findChild<DemandPanel*>());
        QTRY_VERIFY(page.complete());
        for (const QString& name :
             {u"visionPanel"_qs, u"healthPanel"_qs, u"gitStatusPanel"_qs, u"nextStepPanel"_qs, u"findingsCard"_qs})
            QVERIFY2(page.findChild<QWidget*>(name), qPrintable(name));
        QVERIFY(page.findChild<SetupCheckCard*>());
        QVERIFY(page.findChild<TimelinePanel*>());
        QVERIFY(page.findChild<ThreadsPanel*>());
        QVERIFY(page.findChild<ArchDiagramView*>());
        QVERIFY(page.findChild<ArchPanel*>());
        QVERIFY(page.findChild<StackPanel*>());
        QVERIFY(page.findChild<RoadmapPanel*>());
        QVERIFY(page.findChild<DemandPanel*>());
        QVERIFY(!page.findChild<DeepHint*>());
        QCOMPARE(page.findChildren<QWidget*>(QRegularExpression(u"^radarPanel:"_qs)).size(), 6);
        QCOMPARE(page.findChild<HealthPanel*>()->scoreText(), u"74"_qs);
        QVERIFY(!page.findChild<ProjectActionsMenu*>()); // the project bar carries it, once
        QVERIFY(!page.findChild<QWidget*>(u"noReportState"_qs));
    }

    // Without a report: the decision block of the project's steering row and the first analysis.
    void withoutAReportTheDecisionBlockShows()
    {
        ReportStore report({{u"notes"_qs, WibbeltData{}}});
        ProjectReportPage page(report.store(), report.row(0).id, ProjectTab::Bericht);
        QVERIFY(page.findChild<QWidget*>(u"noReportState"_qs));
        QVERIFY(page.findChild<DecisionBlock*>());
        QVERIFY(page.findChild<QPushButton*>(u"analyzeNow"_qs));
        QCOMPARE(page.findChild<KitLabel*>(u"noReportTitle"_qs)->text(), u"Not analyzed yet"_qs);
    }

    // The record changes under the page: it rebuilds from the new row.
    void theReportFollowsTheRecord()
    {
        ReportStore report({{u"notes"_qs, WibbeltData{}}});
        ProjectReportPage page(report.store(), report.row(0).id, ProjectTab::Bericht);
        QVERIFY(page.findChild<QWidget*>(u"noReportState"_qs));
        FolderCache row = report.row(0);
        row.data = cockpitRecord();
        report.store().cache().replaceRow(row);
        QTRY_VERIFY(page.findChild<QWidget*>(u"healthPanel"_qs));
        QTRY_VERIFY(!page.findChild<QWidget*>(u"noReportState"_qs));
    }

    // The README tab shows the project's README with or without a report; the launch tab the
    // landing card and the strategy.
    void readmeAndLaunchTabs()
    {
        ReportStore report({{u"with"_qs, std::nullopt}, {u"without"_qs, cockpitRecord()}});
        writeFile(report.row(0).path + u"/README.md"_qs, "# Notes\n\nPlain files.\n");
        ProjectReportPage with(report.store(), report.row(0).id, ProjectTab::Readme);
        ProjectReportPage without(report.store(), report.row(1).id, ProjectTab::Readme);
        auto* shown = with.findChild<ReadmeTab*>();
        auto* missing = without.findChild<ReadmeTab*>();
        QVERIFY(shown && missing);
        QTRY_VERIFY(!shown->waiting() && !missing->waiting());
        QVERIFY(!shown->showsMissing());
        QVERIFY(missing->showsMissing());
        QVERIFY(!without.findChild<QWidget*>(u"frozenCard"_qs));

        ProjectReportPage launch(report.store(), report.row(1).id, ProjectTab::Launch);
        QVERIFY(launch.findChild<LandingUrlCard*>());
        QVERIFY(launch.findChild<MarketingView*>());
        QVERIFY(!launch.findChild<HealthPanel*>());
    }

    // Without deep data the four deep sections offer the deep analysis, which starts it.
    void withoutDeepDataFourHintsOffered()
    {
        WibbeltData record = cockpitRecord();
        record.report->roadmap.reset();
        record.report->architecture.reset();
        record.report->threads.reset();
        record.report->dimensions.reset();
        ReportStore report({{u"notes"_qs, record}});
        ProjectReportPage page(report.store(), report.row(0).id, ProjectTab::Mission);
        QTRY_VERIFY(page.complete());
        QCOMPARE(page.findChildren<DeepHint*>().size(), 4);
        QVERIFY(!page.findChild<TimelinePanel*>());
    }

    // The project route asks for this page on every tab but the overview.
    void theRouteGetsTheReportOnEveryTabButTheOverview()
    {
        ReportStore report({{u"notes"_qs, cockpitRecord()}});
        const QUuid id = report.row(0).id;
        const QString route = MainRoute::ofProject(id);
        for (const ProjectTab tab :
             {ProjectTab::Bericht, ProjectTab::Readme, ProjectTab::Launch, ProjectTab::Mission}) {
            report.store().selectOnTab(route, tab);
            std::unique_ptr<QWidget> page(
                ProjectRoute::makePage(report.store(), ProjectRoute::applicationParts(report.store()), route));
            QVERIFY(qobject_cast<ProjectReportPage*>(page.get()));
        }
        QVERIFY(!ProjectReportPage::make(report.store(), id, ProjectTab::Overview));
        QVERIFY(!ProjectReportPage::make(report.store(), QUuid::createUuid(), ProjectTab::Bericht));
    }
};

TAVRIN_TEST(ReportViewsTest)

#include "ReportViewsTest.moc"

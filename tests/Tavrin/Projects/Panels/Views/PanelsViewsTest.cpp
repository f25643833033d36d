/*
 * Builds the report panels directly, mostly from small hand-written lists or from the report
 * fixture, and checks what they show and what they signal. Contents are read back through the
 * labels: panelTexts looks at a label's own hidden flag, shownTexts also respects hidden parents.
 * Clicks go to the real buttons and a QSignalSpy counts the outcome, while links end in a
 * FakeDesktopOpener that records requests instead of opening anything. Each slot creates its own
 * widgets, so the slots do not depend on one another.
 */
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Knowledge/Views/CapabilityHeatmap.h"
#include "Tavrin/Projects/Views/AnalysisCallToAction.h"
#include "Tavrin/Projects/Views/ArchDiagramCanvas.h"
#include "Tavrin/Projects/Views/ArchDiagramView.h"
#include "Tavrin/Projects/Views/ArchPanel.h"
#include "Tavrin/Projects/Views/DeepAnalyzingBanner.h"
#include "Tavrin/Projects/Views/DeepHint.h"
#include "Tavrin/Projects/Views/DemandPanel.h"
#include "Tavrin/Projects/Views/NumberBadge.h"
#include "Tavrin/Projects/Views/ReadmeMarkdown.h"
#include "Tavrin/Projects/Views/ReadmePanel.h"
#include "Tavrin/Projects/Views/ReadmeTab.h"
#include "Tavrin/Projects/Views/ReportCard.h"
#include "Tavrin/Projects/Views/RoadmapPanel.h"
#include "Tavrin/Projects/Views/SetupCheckCard.h"
#include "Tavrin/Projects/Views/StackPanel.h"
#include "Tavrin/Projects/Views/ThreadsPanel.h"
#include "Tavrin/Projects/Views/TimelinePanel.h"
#include "tests/Tavrin/Projects/Panels/Views/CockpitFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

using namespace tavrin;

namespace {

// Works without showing the widget, but a label inside a hidden parent is still listed. The texts
// come in the order of the child tree.
QStringList panelTexts(const QWidget& root)
{
    QStringList texts;
    for (const KitLabel* label : root.findChildren<KitLabel*>()) {
        if (!label->isHidden())
            texts << label->text();
    }
    return texts;
}

// The labels that would show if the widget were on screen (not hidden by themselves or a parent).
QStringList shownTexts(QWidget& root)
{
    // Showing the root with a definite size lets its layouts run before the labels are asked. It
    // is hidden again afterwards; buttons can still be pressed then, since click() only needs them
    // enabled.
    root.resize(600, 800);
    root.show();
    QStringList texts;
    for (const KitLabel* label : root.findChildren<KitLabel*>()) {
        if (label->isVisibleTo(&root))
            texts << label->text();
    }
    root.hide();
    return texts;
}

} // namespace

class PanelsViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Whole lists are compared, so an unexpected extra label fails as well as a missing one.
    // Expected lists with more than one text stand in parentheses because the macro would split
    // them at the commas.
    void emptyListsShowOnlyTheirHeadings()
    {
        TimelinePanel timeline;
        QCOMPARE(
            shownTexts(timeline),
            (QStringList{u"Latest state"_qs, u"The last commits as a thread — this is where you were heading."_qs}));
        ThreadsPanel threads;
        QCOMPARE(shownTexts(threads), (QStringList{u"Open threads"_qs, u"What was unresolved when you left."_qs}));
        ArchPanel arch;
        QCOMPARE(shownTexts(arch), QStringList{u"Architecture"_qs});
        // The report leaves the card out when both its lists are empty; a history alone has no
        // empty chip row above it, a stack alone no "History" below it.
        StackPanel stack;
        QCOMPARE(shownTexts(stack), QStringList{u"Tech stack"_qs});
        StackPanel historyOnly({}, {u"Began as a script"_qs});
        QCOMPARE(shownTexts(historyOnly), (QStringList{u"Tech stack"_qs, u"History"_qs, u"Began as a script"_qs}));
        StackPanel stackOnly({{u"C++"_qs, u"78 %"_qs}}, {});
        QVERIFY(!shownTexts(stackOnly).contains(u"History"_qs));
        RoadmapPanel roadmap;
        // The roadmap has no heading of its own, so an empty one shows no text at all.
        QCOMPARE(shownTexts(roadmap), QStringList{});
    }

    void timelineMarksWorkInProgress()
    {
        TimelinePanel timeline({{u"WIP: treemap"_qs, u"today"_qs, true},
                                {u"Report"_qs, u"yesterday"_qs, false},
                                {u"Setup"_qs, u"then"_qs, false}});
        // findChildren compares the full object name, so "dot" does not count the "wipDot": one
        // entry in progress and two others give 1 and 2.
        QCOMPARE(timeline.findChildren<QWidget*>(u"wipDot"_qs).size(), 1);
        QCOMPARE(timeline.findChildren<QWidget*>(u"dot"_qs).size(), 2);
        QVERIFY(panelTexts(timeline).contains(u"yesterday"_qs));
        // The same list again keeps the rows; a changed one replaces them.
        QWidget* before = timeline.findChild<QWidget*>(u"wipDot"_qs);
        timeline.setStates(timeline.states());
        // The same pointer proves that the row was kept and not rebuilt with equal contents.
        QCOMPARE(timeline.findChild<QWidget*>(u"wipDot"_qs), before);
        timeline.setStates({{u"Only"_qs, u"now"_qs, false}});
        // A widget given to deleteLater stays among its parent's children until that event is
        // handled, and no event loop runs here. Delivering the pending deletions first makes the
        // counts below show only the new rows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(timeline.findChildren<QWidget*>(u"wipDot"_qs).size(), 0);
        QCOMPARE(timeline.findChildren<QWidget*>(u"dot"_qs).size(), 1);
    }

    void roadmapNumbersFollowPositions()
    {
        RoadmapPanel roadmap({{u"First"_qs, u"a"_qs, u"NEXT"_qs, true},
                              {u"Second"_qs, u"b"_qs, std::nullopt, false},
                              {u"Third"_qs, u"c"_qs, u""_qs, true}});
        // The badges come in the order of the rows, so index 0 is "First" with number 1 and index
        // 2 is "Third" with number 3. The highlight follows the last field of each entry: true,
        // false, true.
        const QList<NumberBadge*> badges = roadmap.findChildren<NumberBadge*>();
        QCOMPARE(badges.size(), 3);
        QCOMPARE(badges[0]->number(), 1);
        QCOMPARE(badges[2]->number(), 3);
        QVERIFY(badges[0]->highlighted());
        QVERIFY(!badges[1]->highlighted());
        QVERIFY(badges[2]->highlighted());
        // A present but empty tag still shows its capsule; an absent one shows none.
        QCOMPARE(roadmap.findChildren<QWidget*>(u"roadmapTag"_qs).size(), 2);
    }

    void stackSharesAreShownUnchanged()
    {
        // A share is text, not a number: "78 %" keeps its blank and a dash is allowed where there
        // is no figure.
        StackPanel stack({{u"C++"_qs, u"78 %"_qs}, {u"Qt"_qs, u"—"_qs}}, {u"Began as a script"_qs});
        const QStringList texts = panelTexts(stack);
        QVERIFY(texts.contains(u"78 %"_qs));
        QVERIFY(texts.contains(u"—"_qs));
        QVERIFY(texts.indexOf(u"History"_qs) < texts.indexOf(u"Began as a script"_qs));
    }

    void readmeLinksOpenOnlyForWebAndMail_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://example.org"_qs << true;
        QTest::newRow("http") << u"http://example.org/a?b=c"_qs << true;
        QTest::newRow("mailto") << u"mailto:dev@example.org"_qs << true;
        QTest::newRow("file") << u"file:///home/user/.ssh/id_rsa"_qs << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
        QTest::newRow("relative") << u"docs/INSTALL.md"_qs << false;
        QTest::newRow("custom scheme") << u"x-terminal://run?cmd=rm"_qs << false;
    }

    void readmeLinksOpenOnlyForWebAndMail()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        test::FakeDesktopOpener desktop;
        ReadmeMarkdown markdown(desktop, u"See [the link]("_qs + link + u") for more."_qs);
        QLabel* paragraph = markdown.label();
        QVERIFY(paragraph);
        // With this on, QLabel would open links by itself and the choice between allowed and
        // refused addresses would be bypassed.
        QVERIFY(!paragraph->openExternalLinks());
        // Holds for refused links too: they are still rendered as links, and the decision falls
        // only when one is clicked.
        QVERIFY(paragraph->text().contains(u"href"_qs));
        // What the label sends when the link is clicked.
        Q_EMIT paragraph->linkActivated(link);
        // An accepted link is recorded as "address " and the URL. A refused one must leave the
        // record empty, not merely different.
        QCOMPARE(desktop.asked(), opens ? QStringList{u"address "_qs + QUrl(link).toString()} : QStringList());
    }

    void readmeImagesReadNoFiles()
    {
        // An image the README names is never read: it could be a named pipe or /dev/zero.
        QTemporaryDir folder;
        // A real, readable picture, so it would appear if the view did load it.
        const QString picture = folder.filePath(u"big.png"_qs);
        QImage image(200, 300, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));
        test::FakeDesktopOpener desktop;
        // Three ways to name a picture, one per line: inside a sentence, as a raw HTML tag, and as
        // the face of a link.
        ReadmeMarkdown markdown(desktop,
                                u"Before ![a picture]("_qs + picture + u") after\n<img src=\""_qs + picture
                                    + u"\">\n[![build]("_qs + picture + u")](https://ci.example.org)"_qs);
        markdown.resize(600, 400);
        markdown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&markdown));
        const QString shownHtml = markdown.label()->text();
        QVERIFY(!shownHtml.contains(u"<img"_qs));
        // The picture is 300 high, so three lines of text stay below 150 only if no room was made
        // for it.
        QVERIFY(markdown.label()->heightForWidth(600) < 150);
        QVERIFY(markdown.grab().toImage().pixelColor(5, 5) != QColor(Qt::red));
        // Parsing the HTML again gives the blocks as a reader sees them, without depending on the
        // exact markup.
        QTextDocument shown;
        shown.setHtml(shownHtml);
        // Each image shows as its text; raw HTML stays text.
        QCOMPARE(shown.blockCount(), 3);
        QCOMPARE(shown.findBlockByNumber(0).text(), u"Before a picture after"_qs);
        // The HTML holds no "<img" while the parsed text begins with it: the raw tag was escaped,
        // not dropped.
        QVERIFY(shown.findBlockByNumber(1).text().startsWith(u"<img"_qs));
        QCOMPARE(shown.findBlockByNumber(2).text(), u"build"_qs);
        markdown.hide();
    }

    void readmeHeadingsArePlainAndParagraphsAreMarkdown()
    {
        test::FakeDesktopOpener desktop;
        ReadmeMarkdown markdown(desktop, u"# The **bold** title\nA **bold** word\n- item\n```\ncode\n```"_qs);
        // Heading, paragraph, bullet and code: the fence lines themselves make no block.
        QCOMPARE(markdown.blocks().size(), size_t(4));
        QTextDocument shown;
        shown.setHtml(markdown.label()->text());
        // Brings paragraph separators and line feeds to one form, so the comparison does not
        // depend on which of them the document used. The closing "|" expected below stands for an
        // empty last paragraph.
        const QStringList texts = shown.toPlainText().split(QChar::ParagraphSeparator).join(u'\n').split(u'\n');
        // The heading is verbatim, the paragraph's strong word bold without its asterisks.
        QCOMPARE(texts.join(u"|"_qs), u"The **bold** title|A bold word|item|code|"_qs);
        // The bullet item is an item of a list: its wrapped lines start after the bullet.
        QVERIFY(shown.findBlockByNumber(2).textList());
        QTextCursor bold(shown.findBlockByNumber(1));
        // charFormat describes the character before the cursor. Four steps into "A bold word" that
        // is the "o" of "bold".
        bold.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
        QVERIFY(bold.charFormat().fontWeight() >= QFont::Bold);
        QTextCursor heading(shown.findBlockByNumber(0));
        // Six steps in, the character before the cursor is the second asterisk of "The **bold**
        // title". It is bold only because the heading as a whole is.
        heading.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 6);
        QVERIFY(heading.charFormat().fontWeight() >= QFont::Bold);
        // The body has the label's own font, which follows the text size.
        QVERIFY(!markdown.label()->text().contains(u"<body style"_qs));
        // A panel without README text shows its title alone.
        ReadmePanel empty(desktop);
        QCOMPARE(panelTexts(empty), QStringList{u"README"_qs});
    }

    void readmeTabReadsTheFileOffTheGuiThread()
    {
        QTemporaryDir folder;
        test::writeFile(folder.filePath(u"README.md"_qs), "# Hello\nText");
        test::FakeDesktopOpener desktop;
        ReadmeTab tab(desktop);
        // Connected before the folder is set, so the signal cannot be missed.
        QSignalSpy loaded(&tab, &ReadmeTab::loaded);
        tab.showFolder(folder.path());
        // Still waiting right after the call: the result arrives only once the event loop runs,
        // which loaded.wait does for up to five seconds.
        QVERIFY(tab.waiting());
        QVERIFY(loaded.wait(5000));
        QVERIFY(!tab.waiting());
        QCOMPARE(tab.panel()->findChild<ReadmeMarkdown*>()->text(), u"# Hello\nText"_qs);

        QTemporaryDir bare;
        tab.showFolder(bare.path());
        // The signal also comes when the folder has no README, so a listener is not left waiting.
        // The tab then shows its missing state.
        QVERIFY(loaded.wait(5000));
        QVERIFY(tab.showsMissing());
    }

    void bannerShowsTheLatestProgressLine()
    {
        const QUuid project = QUuid::createUuid();
        DeepAnalyzingBanner banner(project);
        // Written out here instead of taken from DeepAnalysisTexts, so a change of the wording is
        // noticed.
        const QString fallback =
            u"Tavrin is reading the real repo — architecture, open threads and roadmap (~1 min)."_qs;
        QCOMPARE(banner.liveLine(), fallback);
        banner.setProgress({{project, u"Plan…"_qs}});
        QCOMPARE(banner.liveLine(), u"Plan…"_qs);
        // setProgress replaces the former map. The new one has no entry for this project, so the
        // earlier "Plan…" must not linger.
        banner.setProgress({{QUuid::createUuid(), u"elsewhere"_qs}});
        QCOMPARE(banner.liveLine(), fallback);
        // Without a project id there is no entry to look up, so the fallback stays whatever the
        // map holds.
        DeepAnalyzingBanner withoutProject;
        withoutProject.setProgress({{project, u"Plan…"_qs}});
        QCOMPARE(withoutProject.liveLine(), fallback);
    }

    void deepHintStartsTheAnalysis()
    {
        DeepHint hint;
        QSignalSpy started(&hint, &DeepHint::startRequested);
        hint.startButton()->click();
        QCOMPARE(started.size(), 1);
    }

    void setupCheckCardRunsAgainUnlessRunning()
    {
        // The capital letter makes "Green" an unknown status, hence "doesn’t start". Blocker and
        // fix are present but empty and give no lines, which leaves two texts.
        SetupCheckCard card({u"Green"_qs, u"Starts fine."_qs, u""_qs, u""_qs});
        QCOMPARE(card.accessibleName(), u"Start check doesn’t start: Starts fine."_qs);
        QCOMPARE(shownTexts(card), (QStringList{u"Start check · doesn’t start"_qs, u"Starts fine."_qs}));
        QSignalSpy rerun(&card, &SetupCheckCard::rerunRequested);
        card.rerunButton()->click();
        QCOMPARE(rerun.size(), 1);
        card.setRunning(true);
        card.rerunButton()->click();
        // Still 1: the click during a run asked for nothing.
        QCOMPARE(rerun.size(), 1);
        QCOMPARE(shownTexts(card).size(), 2);
        // The new check replaces the old one while the card is still running, and its filled
        // blocker and fix now add two lines.
        card.setCheck({u"green"_qs, u"Starts fine."_qs, u"port taken"_qs, u"free :3000"_qs});
        QCOMPARE(shownTexts(card),
                 (QStringList{u"Start check · starts"_qs, u"Starts fine."_qs, u"Blocker: port taken"_qs,
                              u"→ free :3000"_qs}));
    }

    void demandPanelStates_data()
    {
        QTest::addColumn<bool>("withVerdict");
        QTest::addColumn<bool>("running");
        QTest::newRow("no verdict, idle") << false << false;
        QTest::newRow("no verdict, running") << false << true;
        QTest::newRow("verdict, idle") << true << false;
        QTest::newRow("verdict, running") << true << true;
    }

    void demandPanelStates()
    {
        QFETCH(bool, withVerdict);
        QFETCH(bool, running);
        std::optional<DemandVerdict> verdict;
        // The verdict comes from the fixture, whose values the headline and the score below rely
        // on.
        if (withVerdict)
            verdict = test::cockpitReport().demand;
        DemandPanel panel(verdict, running);
        QSignalSpy asked(&panel, &DemandPanel::runRequested);
        const QStringList texts = shownTexts(panel);
        if (withVerdict) {
            // The panel has either the call to action or the reassess button, never both in these
            // rows, so the pointer to the other one must be null.
            QVERIFY(!panel.callToAction());
            QVERIFY(texts.contains(u"Keep going — worth it"_qs));
            QVERIFY(texts.contains(u"72/100"_qs));
            QCOMPARE(panel.reassessButton()->isEnabled(), !running);
            panel.reassessButton()->click();
        } else {
            QVERIFY(!panel.reassessButton());
            QVERIFY(texts.contains(u"Worth It?"_qs));
            QCOMPARE(panel.callToAction()->button()->isEnabled(), !running);
            QCOMPARE(panel.callToAction()->button()->text(),
                     running ? u"Tavrin is thinking…"_qs : u"✨ Get an Assessment"_qs);
            panel.callToAction()->button()->click();
        }
        // Both branches have clicked their button once. During a run the button is disabled and
        // click() does nothing, so no request may have been sent.
        QCOMPARE(asked.size(), running ? 0 : 1);
    }

    void demandVerdictRowsFollowTheFields()
    {
        // Starts from a complete verdict and takes fields away, so a missing row can be traced to
        // its field.
        DemandVerdict verdict = *test::cockpitReport().demand;
        // Present but empty here, absent in the next line: both must drop their row.
        verdict.upside = u""_qs;
        verdict.whyNow.reset();
        // A list that is there but has no voices must not leave any of the fixture's behind.
        verdict.voices = std::vector<DemandVoice>{};
        verdict.audience.clear();
        verdict.verdict = u"Kill"_qs;
        DemandPanel panel(verdict);
        const QStringList texts = shownTexts(panel);
        QVERIFY(!texts.contains(u"What’s strong"_qs));
        QVERIFY(!texts.contains(u"Why now"_qs));
        QVERIFY(!texts.contains(u"CEO"_qs));
        QVERIFY(texts.contains(u"Retire — hardly worth it"_qs));
        QVERIFY(texts.contains(u"Riskiest assumption"_qs));
        QVERIFY(texts.contains(u"Cheapest test"_qs));
        QVERIFY(texts.contains(u"An assessment, not market data."_qs));
        // The audience row stays, with an empty text.
        QVERIFY(texts.contains(QString()));
        // Taking the verdict away brings the call to action back in the same panel.
        panel.setVerdict(std::nullopt);
        QVERIFY(panel.callToAction());
    }

    void treemapClicksAndHelp()
    {
        // The capability counts set the areas. With 3 and 1 on a map of 400 by 100, "auth" takes
        // the left three quarters, up to about x = 300, so the clicks at 150 and 350 land near the
        // middle of each tile.
        CapabilityHeatmap map({{u"auth"_qs, 3, 1}, {u"sync"_qs, 1, 4}});
        map.resize(400, 100);
        QSignalSpy selected(&map, &CapabilityHeatmap::tagSelected);
        QTest::mouseClick(&map, Qt::LeftButton, {}, QPoint(150, 50));
        QTest::mouseClick(&map, Qt::LeftButton, {}, QPoint(350, 50));
        QCOMPARE(selected.size(), 2);
        QCOMPARE(selected[0][0].toString(), u"auth"_qs);
        QCOMPARE(selected[1][0].toString(), u"sync"_qs);
        // The tile under the pointer says its counts.
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // A tool tip event sent by hand, so the test does not wait for the hover delay. sendEvent
        // returns after the map has handled it, so the text can be read at once.
        QHelpEvent help(QEvent::ToolTip, QPoint(350, 50), map.mapToGlobal(QPoint(350, 50)));
        QApplication::sendEvent(&map, &help);
        QCOMPARE(QToolTip::text(), u"sync: 1 capability in 4 projects"_qs);
        map.hide();
        // Without entries there are no tiles, and asking for the tag at a point must give none
        // instead of failing.
        CapabilityHeatmap empty;
        empty.resize(400, 100);
        QVERIFY(empty.tiles().empty());
        QVERIFY(!empty.tagAt(QPointF(10, 10)));
    }

    void architectureMapHintAndName()
    {
        const ReEntryReport report = test::cockpitReport();
        ArchDiagramView view(*report.architecture, *report.edges, QColor(0x0a, 0x84, 0xff));
        // The numbers are those of the report fixture, and the four arrows expected below belong
        // to the same connections.
        QCOMPARE(view.accessibleName(), u"Architecture map: 4 layers, 4 connections"_qs);
        QVERIFY(!view.showsEdgeHint());
        view.resize(600, view.heightForWidth(600));
        view.show();
        QCOMPARE(view.canvas()->arrows().size(), size_t(4));
        // The only connection leads from a layer to itself, and such a connection draws no arrow.
        view.setDiagram({{u"Only"_qs, {}}}, {{u"Only"_qs, u"Only"_qs}}, QColor(Qt::red));
        QCOMPARE(view.canvas()->arrows().size(), size_t(0));
        view.setDiagram(*report.architecture, {}, QColor(Qt::red));
        // The hint appears once the layers come without any connections.
        QVERIFY(view.showsEdgeHint());
    }
};

TAVRIN_TEST(PanelsViewsTest)

#include "PanelsViewsTest.moc"

/*
 * Drives the knowledge page as a user would and reads the result back from its widgets, which are
 * found by object name. A fixture store supplies the rows, a fake provider the answers, and a fake
 * desktop together with the editor callback records what gets opened. The page follows the store
 * through the event loop, so a check that depends on a rebuild, a search, an answer or a state
 * change waits with QTRY before the plain checks after it. The page has to be shown first, because
 * isVisible is false for children of a hidden window.
 */
#include "Tavrin/Knowledge/Views/KnowledgePage.h"
#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Knowledge/KnowledgeStore.h"
#include "Tavrin/Knowledge/Views/CapabilityHeatmap.h"
#include "Tavrin/Knowledge/Views/KnowledgeRows.h"
#include "tests/Tavrin/Knowledge/KnowledgeRows.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;
using test::capability;
using test::projectRow;
using test::StoreFixture;

class KnowledgePageTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<float>("score");
        QTest::addColumn<int>("percent");
        // The percentage is cut off, not rounded, so that 100 is kept for a full match.
        QTest::newRow("0.999") << 0.999f << 99;
        QTest::newRow("1.0") << 1.0f << 100;
        // Scores outside 0 to 1 are held at the ends, as the negative case below also shows.
        QTest::newRow("above one") << 1.2f << 100;
        QTest::newRow("negative") << -0.3f << 0;
    }
    void texts()
    {
        QFETCH(float, score);
        QTEST(knowledgeRows::relevance(score), "percent");
        // The query is quoted as typed, blanks included, and no match has a wording of its own.
        QCOMPARE(knowledgeRows::resultsHeader(u"  "_qs, 0), u"No matches for “  ”."_qs);
        QCOMPARE(knowledgeRows::resultsHeader(u"x"_qs, 3), u"3 matches"_qs);
        // The three numbers are tags, capabilities and projects in that order; the 2 in front is
        // the number of tags shown.
        QCOMPARE(knowledgeRows::mapHeader(2, {5, 3, 2}), u"Top 2 of 5 tags · 3 capabilities · 2 projects"_qs);
    }

    void mapSearchTagAndAsk()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        // The second project's tag is written "Logging " with a capital and a trailing blank, to
        // check that the map joins it with "logging".
        store.setCachedFolders(
            {projectRow(u"ledger"_qs,
                        {capability(u"Structured logging"_qs, u"JSON log lines"_qs, {u"logging"_qs, u"json"_qs})}, 70),
             projectRow(u"pixel"_qs, {capability(u"Thumbnails"_qs, u"cached images"_qs, {u"Logging "_qs})}, 50)});
        auto ai = std::make_shared<test::FakeAIProvider>();
        ai->answerText(test::FakeAIProvider::Operation::Complete, u"**ledger** logs well"_qs);
        store.setAIProvider(ai);
        QStringList opened;
        // The fake desktop and the editor callback write to the same list, with "folder" or
        // "editor" in front, so the list shows both the target and the order.
        store.setDesktop(std::make_shared<test::FakeDesktopOpener>(&opened));
        KnowledgeStore knowledge(store);
        KnowledgePage page(store, knowledge, [&opened](const QString& folder) { opened << u"editor "_qs + folder; });
        page.resize(1000, 1400);
        page.show(); // an empty index with capabilities recorded: rebuilt
        // The rebuild started by showing the page finishes later, so the index is polled.
        QTRY_COMPARE(knowledge.capabilityIndex().size(), size_t(2));
        auto* map = page.findChild<CapabilityHeatmap*>();
        QVERIFY(map);
        QVERIFY(map->isVisible());
        QVERIFY(page.findChild<QWidget*>(u"knowledgeMapLegend"_qs)->isVisible());
        // Both spellings count as one tag with 2 capabilities in 2 projects, which puts it before
        // json.
        QCOMPARE(map->stats().front(), (TagStat{u"logging"_qs, 2, 2}));
        QCOMPARE(page.findChild<QLabel*>(u"knowledgeMapHeader"_qs)->text(),
                 u"Top 2 of 3 tags · 2 capabilities · 2 projects"_qs);

        // A tile's detail lists what the tile counts.
        Q_EMIT map->tagSelected(u"logging"_qs);
        auto* tagList = page.findChild<RowListView*>(u"knowledgeTagList"_qs);
        QCOMPARE(tagList->rows().rowCount(), 2);
        QCOMPARE(page.findChild<QLabel*>(u"knowledgeTagTitle"_qs)->text(), u"🏷 logging"_qs);
        QCOMPARE(page.findChild<QLabel*>(u"knowledgeTagHeader"_qs)->text(), u"2 capabilities · 2 projects"_qs);
        // The tag's detail takes the place of the map.
        QVERIFY(!map->isVisible());
        // Each row opens its project: the folder in the file manager, the project in the editor.
        QTRY_VERIFY(!tagList->actionButtonRect(u"tag:1"_qs, knowledgeRows::showFolder).isEmpty());
        // The second row is clicked before the first, so the recorded order also shows that each
        // button belongs to its own row.
        QTest::mouseClick(tagList->viewport(), Qt::LeftButton, {},
                          tagList->actionButtonRect(u"tag:1"_qs, knowledgeRows::showFolder).center());
        QTest::mouseClick(tagList->viewport(), Qt::LeftButton, {},
                          tagList->actionButtonRect(u"tag:0"_qs, knowledgeRows::openEditor).center());
        QCOMPARE(opened, (QStringList{u"folder /work/pixel"_qs, u"editor /work/ledger"_qs}));
        // Emptying the record lets the next check show that the search result opens exactly one
        // thing.
        opened.clear();

        // Typing searches after a pause, off the GUI thread.
        page.findChild<QLineEdit*>(u"knowledgeSearch"_qs)->setText(u"structured logging"_qs);
        auto* results = page.findChild<RowListView*>(u"knowledgeResults"_qs);
        QTRY_VERIFY(results->rows().rowCount() >= 1);
        QCOMPARE(results->rows().index(0).data(Qt::DisplayRole).toString(), u"Structured logging"_qs);
        // The expected number is read from the list, since weaker matches may follow the best one.
        QCOMPARE(page.findChild<QLabel*>(u"knowledgeResultsHeader"_qs)->text(),
                 u"%1 matches"_qs.arg(results->rows().rowCount()));
        QVERIFY(!tagList->isVisible()); // the search hides the tag's detail without forgetting it
        // The buttons are painted by the view and are no widgets, so the click needs their
        // rectangle, and that is empty until the row is laid out.
        QTRY_VERIFY(!results->actionButtonRect(u"hit:0"_qs, knowledgeRows::openEditor).isEmpty());
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                          results->actionButtonRect(u"hit:0"_qs, knowledgeRows::openEditor).center());
        QCOMPARE(opened, QStringList{u"editor /work/ledger"_qs});

        auto* question = page.findChild<QLineEdit*>(u"knowledgeQuestion"_qs);
        question->setText(u"Which project logs best?"_qs);
        // Return sends the question, with no button involved.
        QTest::keyClick(question, Qt::Key_Return);
        // The answer is Markdown, so only a part without markup is looked for.
        QTRY_VERIFY(page.findChild<QLabel*>(u"knowledgeAnswer"_qs)->text().contains(u"logs well"_qs));
        QCOMPARE(question->text(), u"Which project logs best?"_qs); // the question stays

        auto* scan = page.findChild<QToolButton*>(u"knowledgeScanMenu"_qs);
        QVERIFY(scan->isEnabled());
        QCOMPARE(page.findChild<QLabel*>(u"knowledgeScanStatus"_qs)->text(), u"2 capabilities"_qs);
    }

    // Whatever scan of the store runs shows in the toolbar, and every scan control waits for it.
    void aRunningScanShowsAndHoldsTheControls()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        KnowledgeStore knowledge(store);
        // The editor callback is empty, as nothing in this test opens a project.
        KnowledgePage page(store, knowledge, {});
        page.show();
        auto* menu = page.findChild<QToolButton*>(u"knowledgeScanMenu"_qs);
        auto* button = page.findChild<QPushButton*>(u"knowledgeScan"_qs);
        auto* status = page.findChild<QLabel*>(u"knowledgeScanStatus"_qs);
        // The ring is found through the parent of the status label, so it is the toolbar's own one
        // and not another busy mark on the page.
        auto* ring = status->parentWidget()->findChild<BusyMark*>();
        // The pointers are checked together, so a renamed widget fails the test here instead of
        // crashing it below.
        QVERIFY(menu && button && status && ring);
        QCOMPARE(status->text(), u"0 capabilities"_qs);
        QVERIFY(!ring->isVisible());
        // The state is set directly and no scan runs, which lets the test hold the page in the
        // middle of one.
        store.set(&StoreState::isScanning, true);
        QTRY_COMPARE(status->text(), u"scanning…"_qs);
        QVERIFY(ring->isVisible());
        QVERIFY(!menu->isEnabled());
        QVERIFY(!button->isEnabled());
        // Once a project is named, its name replaces the general "scanning…".
        store.set(&StoreState::currentScanProject, std::optional(u"ledger"_qs));
        QTRY_COMPARE(status->text(), u"ledger"_qs);
        const QStringList items = [menu] {
            QStringList texts;
            for (const QAction* action : menu->menu()->actions())
                texts << action->text();
            return texts;
        }();
        QCOMPARE(items, (QStringList{u"Scan Changed"_qs, u"Rescan Everything (Force)"_qs}));
        // The current project is still set at this point: the end of the scan alone must free the
        // controls and hide the ring.
        store.set(&StoreState::isScanning, false);
        QTRY_VERIFY(button->isEnabled());
        QVERIFY(menu->isEnabled());
        QVERIFY(!ring->isVisible());
    }

    // No capability and no summary: the empty state and its scan; a summary alone: the ask
    // panel and the summary, no map.
    void theEmptyStateAndASummaryAlone()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        // The row has a report without capabilities, so there is a project but nothing to map.
        store.setCachedFolders({projectRow(u"ledger"_qs)});
        auto ai = std::make_shared<test::FakeAIProvider>();
        store.setAIProvider(ai);
        KnowledgeStore knowledge(store);
        KnowledgePage page(store, knowledge, {});
        page.resize(1000, 800);
        page.show();
        auto* empty = page.findChild<QWidget*>(u"knowledgeEmpty"_qs);
        auto* ask = page.findChild<QWidget*>(u"knowledgeAskPanel"_qs);
        QVERIFY(empty->isVisible());
        QVERIFY(!ask->isVisible());
        // The labels are gathered by type, so the check needs no names for the title and the
        // description.
        const QStringList texts = [empty] {
            QStringList all;
            for (const QLabel* label : empty->findChildren<QLabel*>())
                all << label->text();
            return all;
        }();
        QVERIFY(texts.contains(u"No Portfolio Knowledge Yet"_qs));
        QVERIFY(texts.contains(u"Tavrin doesn’t know yet what your projects can do.\nStart a knowledge scan — then you "
                               "find Fastlane, logging, Expo and more here, across all projects."_qs));
        // The scan button sits in the empty state, and this click runs the store's real scan,
        // which finds no project to ask about and says so in the status.
        QTest::mouseClick(page.findChild<QPushButton*>(u"knowledgeScan"_qs), Qt::LeftButton);
        QTRY_VERIFY2(store.state().shownStatus().contains(u"Knowledge up to date — nothing to scan"_qs),
                     qPrintable(store.state().shownStatus()));

        // Only the configuration changes here and no row is touched, so the page has to follow the
        // summary as well as the capabilities.
        store.changeConfig([](WibbeltConfig& config) {
            config.maintenance.portfolioSummary = u"Weakest: tests, docs · strongest: CI"_qs;
        });
        QTRY_VERIFY(ask->isVisible());
        QVERIFY(!empty->isVisible());
        QVERIFY(page.findChild<QWidget*>(u"knowledgeSummaryCard"_qs)->isVisible());
        QCOMPARE(page.findChild<QLabel*>(u"knowledgeSummary"_qs)->text(), u"Weakest: tests, docs · strongest: CI"_qs);
        // The map widget exists all the time and is only hidden, so the pointer can be used
        // without a check.
        QVERIFY(!page.findChild<CapabilityHeatmap*>()->isVisible());
        // A summary is no capability, so the toolbar still counts zero.
        QCOMPARE(page.findChild<QLabel*>(u"knowledgeScanStatus"_qs)->text(), u"0 capabilities"_qs);
    }
};

TAVRIN_TEST(KnowledgePageTest)
#include "KnowledgePageTest.moc"

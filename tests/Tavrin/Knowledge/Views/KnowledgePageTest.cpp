#include "Tavrin/Knowledge/Views/KnowledgePage.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Knowledge/KnowledgeStore.h"
#include "Tavrin/Knowledge/Views/CapabilityHeatmap.h"
#include "Tavrin/Knowledge/Views/KnowledgeRows.h"
#include "tests/Tavrin/Knowledge/KnowledgeRows.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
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
        QTest::newRow("0.999") << 0.999f << 99;
        QTest::newRow("1.0") << 1.0f << 100;
        QTest::newRow("above one") << 1.2f << 100;
        QTest::newRow("negative") << -0.3f << 0;
    }
    void texts()
    {
        QFETCH(float, score);
        QTEST(knowledgeRows::relevance(score), "percent");
        QCOMPARE(knowledgeRows::resultsHeader(u"  "_qs, 0), u"No matches for “  ”."_qs);
        QCOMPARE(knowledgeRows::resultsHeader(u"x"_qs, 3), u"3 matches"_qs);
        QCOMPARE(knowledgeRows::mapHeader(2, {5, 3, 2}), u"Top 2 of 5 tags · 3 capabilities · 2 projects"_qs);
    }

    void mapSearchTagAndAsk()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.setCachedFolders(
            {projectRow(u"ledger"_qs,
                        {capability(u"Structured logging"_qs, u"JSON log lines"_qs, {u"logging"_qs, u"json"_qs})}, 70),
             projectRow(u"pixel"_qs, {capability(u"Thumbnails"_qs, u"cached images"_qs, {u"Logging "_qs})}, 50)});
        auto ai = std::make_shared<test::FakeAIProvider>();
        ai->answerText(test::FakeAIProvider::Operation::Complete, u"**ledger** logs well"_qs);
        store.setAIProvider(ai);
        KnowledgeStore knowledge(store);
        KnowledgePage page(store, knowledge);
        page.show(); // an empty index with capabilities recorded: rebuilt
        QTRY_COMPARE(knowledge.capabilityIndex().size(), size_t(2));
        auto* body = page.findChild<QStackedWidget*>();
        auto* map = page.findChild<CapabilityHeatmap*>();
        QVERIFY(body && map);
        QCOMPARE(map->stats().front(), (TagStat{u"logging"_qs, 2, 2}));
        QCOMPARE(page.findChild<QLabel*>(u"knowledgeMapHeader"_qs)->text(),
                 u"Knowledge Map — Top 2 of 3 tags · 2 capabilities · 2 projects"_qs);

        // A tile's detail lists what the tile counts.
        Q_EMIT map->tagSelected(u"logging"_qs);
        auto* tagList = page.findChild<RowListView*>(u"knowledgeTagList"_qs);
        QCOMPARE(tagList->rows().rowCount(), 2);
        QVERIFY(page.findChild<QLabel*>(u"knowledgeTagHeader"_qs)->text().endsWith(u"2 capabilities · 2 projects"_qs));

        // Typing searches after a pause, off the GUI thread.
        page.findChild<QLineEdit*>(u"knowledgeSearch"_qs)->setText(u"structured logging"_qs);
        auto* results = page.findChild<RowListView*>(u"knowledgeResults"_qs);
        QTRY_VERIFY(results->rows().rowCount() >= 1);
        QCOMPARE(results->rows().index(0).data(Qt::DisplayRole).toString(), u"Structured logging"_qs);
        QCOMPARE(page.findChild<QLabel*>(u"knowledgeResultsHeader"_qs)->text(),
                 u"%1 matches"_qs.arg(results->rows().rowCount()));

        auto* question = page.findChild<QLineEdit*>(u"knowledgeQuestion"_qs);
        question->setText(u"Which project logs best?"_qs);
        QTest::keyClick(question, Qt::Key_Return);
        QTRY_VERIFY(page.findChild<QLabel*>(u"knowledgeAnswer"_qs)->text().contains(u"logs well"_qs));
        QCOMPARE(question->text(), u"Which project logs best?"_qs); // the question stays

        // The scan button waits while any scan of the store runs.
        auto* scan = page.findChild<QPushButton*>(u"knowledgeScan"_qs);
        QVERIFY(scan->isEnabled());
        store.set(&StoreState::isScanning, true);
        QTRY_VERIFY(!scan->isEnabled());
        store.set(&StoreState::isScanning, false);
        QTRY_VERIFY(scan->isEnabled());
    }
};

TAVRIN_TEST(KnowledgePageTest)
#include "KnowledgePageTest.moc"

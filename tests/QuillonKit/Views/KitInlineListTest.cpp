#include "QuillonKit/Views/Overlay/KitInlineList.h"
#include "QuillonKit/KitRows.h"
#include "tests/support/TestRegistry.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace tavrin::quillon;

// The short lists inside the kit's scrolling pages (the money's bookings, the weekly reports).
class KitInlineListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theListShowsEveryRowAndThePageScrolls_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
        // Taller than the page.
        QTest::newRow("twelve") << 12;
    }
    void theListShowsEveryRowAndThePageScrolls()
    {
        QFETCH(int, count);
        std::vector<KitRow> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({QString::number(i), u"Booking "_qs + QString::number(i), u"Approved"_qs, false, {}});
        QScrollArea page;
        page.resize(360, 200);
        page.setWidgetResizable(true);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        auto* list = new KitInlineList(u"test_rows"_qs, rows, column);
        layout->addWidget(list);
        layout->addStretch(1);
        page.setWidget(column);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(list->objectName(), u"test_rows"_qs);
        QCOMPARE(list->rows().rowCount(), count);
        // Every row stands inside the list: nothing is left to scroll within it.
        QTRY_COMPARE(list->verticalScrollBar()->maximum(), 0);
        QVERIFY(!list->verticalScrollBar()->isVisible());
        const QRect last = list->visualRect(list->model()->index(count - 1, 0));
        QVERIFY2(last.bottom() < list->viewport()->height(), "the last row is cut off");
        // A list taller than the page makes the page scroll instead.
        QCOMPARE(page.verticalScrollBar()->maximum() > 0, list->height() > page.viewport()->height());
    }
};

TAVRIN_TEST(KitInlineListTest)
#include "KitInlineListTest.moc"

/*
 * Checks a filter that sits between a row list model and its view, and two page parts that change
 * without being rebuilt. Rows go into the RowListModel, the filter narrows them by a test and an
 * optional limit, and the view draws what is left while it is still asked by route and key.
 * Changes in the source model have to reach the filter without another setTest. The last case
 * leaves the filter aside and counts how often a PartSlot builds its part.
 */
#include "Tavrin/DesignKit/RowFilterModel.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "tests/support/TestRegistry.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace tavrin;

namespace {

// Key and route both come from the title: "ab" gives the key "row:ab" and the route "route:ab".
// Titles must therefore differ within a list.
std::vector<ListRow> filterRows(const QStringList& titles)
{
    std::vector<ListRow> rows;
    for (const QString& title : titles)
        rows.push_back(ListRow::item(u"row:"_qs + title, title, QString(), std::nullopt, u"route:"_qs + title));
    return rows;
}

RowFilterModel::Test containing(const QString& part)
{
    // The text is captured by value because the filter calls the test long after this function has
    // returned.
    return [part](const ListRow& row) { return row.title.contains(part); };
}

} // namespace

// What a search narrows a list to, and the parts a page built once changes in place.
class RowFilterModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theTestKeepsRowsInOrderUpToTheLimit_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("limit"); // below 0: none
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("every row") << QString() << -1 << QStringList{u"ab"_qs, u"b"_qs, u"abc"_qs, u"c"_qs};
        QTest::newRow("passing") << u"b"_qs << -1 << QStringList{u"ab"_qs, u"b"_qs, u"abc"_qs};
        // "ab", "b" and "abc" pass; the limit of 2 keeps the first two in the model's order.
        QTest::newRow("limited") << u"b"_qs << 2 << QStringList{u"ab"_qs, u"b"_qs};
        QTest::newRow("none pass") << u"x"_qs << 2 << QStringList();
    }
    void theTestKeepsRowsInOrderUpToTheLimit()
    {
        QFETCH(QString, part);
        QFETCH(int, limit);
        QFETCH(QStringList, kept);
        RowListModel rows;
        rows.setRows(filterRows({u"ab"_qs, u"b"_qs, u"abc"_qs, u"c"_qs}));
        RowFilterModel filter(rows);
        // An empty part becomes an empty function, not a test for empty text, so this also checks
        // that a filter without a test lets the rows through.
        filter.setTest(part.isEmpty() ? RowFilterModel::Test() : containing(part),
                       limit < 0 ? std::nullopt : std::optional(limit));
        QCOMPARE(filter.titles(), kept);
    }

    // Rows coming and going in the model pass through the filter: under a limit, a row leaving
    // lets the next passing one in, and one coming before the others pushes the last out.
    void theModelsChangesPassThrough()
    {
        RowListModel rows;
        rows.setRows(filterRows({u"ab"_qs, u"b"_qs, u"abc"_qs, u"c"_qs}));
        RowFilterModel filter(rows);
        filter.setTest(containing(u"b"_qs), 2);
        // With "ab" gone, "abc" moves up into the second of the two places.
        rows.setRows(filterRows({u"b"_qs, u"abc"_qs, u"c"_qs}));
        QCOMPARE(filter.titles(), (QStringList{u"b"_qs, u"abc"_qs}));
        rows.setRows(filterRows({u"bb"_qs, u"b"_qs, u"abc"_qs, u"c"_qs}));
        QCOMPARE(filter.titles(), (QStringList{u"bb"_qs, u"b"_qs}));
        ListRow changed = rows.rowAt(0);
        // The key stays "row:bb", so this is the same row with a title that no longer passes. It
        // remains in the model but frees its place under the limit for "abc".
        changed.title = u"x"_qs;
        QVERIFY(rows.replaceRow(changed));
        QCOMPARE(filter.titles(), (QStringList{u"b"_qs, u"abc"_qs}));
    }

    // A list shown through a filter keeps its selection by route and answers for its rows'
    // buttons where they are drawn; a fitted list is as tall as its rows.
    void aFilteredFittedListSelectsAndSizesByWhatItShows()
    {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* list = new RowListView;
        column->addWidget(list);
        // The stretch takes the rest of the 800 pixels, so the list's height is its own and not
        // what the page had to give away.
        column->addStretch();
        auto* filter = new RowFilterModel(list->rows());
        list->showThrough(filter);
        list->fitRows();
        std::vector<ListRow> rows = filterRows({u"ab"_qs, u"b"_qs, u"abc"_qs, u"c"_qs});
        for (ListRow& row : rows)
            row.actions = RowAction::offered(QStringList{u"Open"_qs});
        list->rows().setRows(rows);
        page.resize(400, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The height follows from layout events, so it is waited for and not read at once.
        QTRY_VERIFY(list->height() > 0);
        const int allRows = list->height();
        list->showSelection(u"route:abc"_qs);
        QCOMPARE(list->selectedRoute(), std::optional(u"route:abc"_qs));

        // "abc" and "c" pass. The selected row goes from the third place to the first, and must
        // still be found by its route.
        filter->setTest(containing(u"c"_qs));
        QTRY_VERIFY(list->height() < allRows);
        QCOMPARE(list->selectedRoute(), std::optional(u"route:abc"_qs));
        QVERIFY(list->actionButtonRect(u"row:ab"_qs, u"Open"_qs).isEmpty()); // filtered out
        // "c" is fourth in the model but second on screen. The rectangle must come from the drawn
        // place, in the viewport's coordinates, or the click below would miss the button.
        const QRect open = list->actionButtonRect(u"row:c"_qs, u"Open"_qs);
        QVERIFY(!open.isEmpty());
        QSignalSpy chosen(list, &RowListView::actionChosen);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, open.center());
        QCOMPARE(chosen.size(), 1);
        // The signal names the row by its key, which holds whatever the filter does to row
        // numbers.
        QCOMPARE(chosen.first().first().toString(), u"row:c"_qs);
        QVERIFY(!list->verticalScrollBar()->isVisible());
    }

    // A part is built again only when what it shows differs; the texts of a page built once
    // change in place, and the focus elsewhere on it stays.
    void partsChangeInPlace()
    {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* field = new QLineEdit;
        auto* slot = new PartSlot;
        auto* frame = new DetailPage(u"today"_qs, u"Title"_qs, std::nullopt, nullptr);
        column->addWidget(frame);
        column->addWidget(field);
        column->addWidget(slot);
        page.show();
        // A widget has the focus only in an active window, so hasFocus would stay false without
        // this.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        int builds = 0;
        const auto label = [&builds](const QString& text) {
            // This returns a builder and builds nothing yet; the count goes up when the slot
            // really calls it.
            return [&builds, text]() -> QWidget* {
                ++builds;
                return new QLabel(text);
            };
        };
        QVERIFY(slot->put(u"one"_qs, label(u"one"_qs)));
        // The same key means the same content: the second builder is not called, and the label
        // still says "one".
        QVERIFY(!slot->put(u"one"_qs, label(u"one again"_qs)));
        QCOMPARE(builds, 1);
        QCOMPARE(static_cast<QLabel*>(slot->part())->text(), u"one"_qs);
        // A builder may return no widget. That counts as a change, and the empty slot hides itself
        // so as to take no room.
        QVERIFY(slot->put(QString(), [] { return nullptr; }));
        QVERIFY(slot->isHidden());

        // The setters return whether anything changed, so setting the same text again gives false.
        QVERIFY(!frame->setTitle(u"Title"_qs));
        QVERIFY(frame->setTitle(u"Other"_qs));
        QVERIFY(frame->setMeta(u"meta"_qs));
        QVERIFY(!frame->setMeta(u"meta"_qs));
        QTRY_VERIFY(frame->findChild<QLabel*>(u"meta"_qs)->isVisible());
        QVERIFY(frame->setMeta(std::nullopt));
        // The meta label is hidden, not deleted: findChild still finds it, which this line relies
        // on.
        QVERIFY(!frame->findChild<QLabel*>(u"meta"_qs)->isVisible());
        QCOMPARE(frame->findChild<QLabel*>(u"title"_qs)->text(), u"Other"_qs);
        QVERIFY(field->hasFocus());
    }
};

TAVRIN_TEST(RowFilterModelTest)
#include "RowFilterModelTest.moc"

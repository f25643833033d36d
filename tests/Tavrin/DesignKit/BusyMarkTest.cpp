#include "Tavrin/DesignKit/BusyMark.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <memory>

using namespace tavrin;

namespace {

// The mark drawn at the phase it has reached, on white.
QImage busyMarkPicture(BusyMark& mark)
{
    QImage picture(mark.sizeHint(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    mark.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags()); // no window background
    return picture;
}

} // namespace

class BusyMarkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachLookTakesItsSize_data()
    {
        QTest::addColumn<double>("ringSide"); // 0: a bar
        QTest::addColumn<QSize>("barSize");
        QTest::addColumn<QSize>("hint");
        QTest::newRow("ring beside a button") << 12.0 << QSize() << QSize(12, 12);
        QTest::newRow("ring of a fraction") << 14.5 << QSize() << QSize(15, 15);
        QTest::newRow("bar of the list") << 0.0 << BusyMark::listBar << QSize(40, 6);
        QTest::newRow("bar of the report") << 0.0 << QSize(48, 8) << QSize(48, 8);
    }
    void eachLookTakesItsSize()
    {
        QFETCH(double, ringSide);
        QFETCH(QSize, barSize);
        QFETCH(QSize, hint);
        const std::unique_ptr<BusyMark> mark(ringSide > 0 ? BusyMark::ring(ringSide) : BusyMark::bar(barSize));
        QCOMPARE(mark->look(), ringSide > 0 ? BusyMark::Look::ring : BusyMark::Look::bar);
        QCOMPARE(mark->sizeHint(), hint);
        QCOMPARE(mark->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(mark->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }

    // Shown it moves, tick by tick, and the picture moves with it; hidden it stands still.
    void itMovesOnlyWhileShown_data()
    {
        QTest::addColumn<bool>("ring");
        QTest::newRow("ring") << true;
        QTest::newRow("bar") << false;
    }
    void itMovesOnlyWhileShown()
    {
        QFETCH(bool, ring);
        QWidget window;
        BusyMark* mark = ring ? BusyMark::ring(24, &window) : BusyMark::bar(QSize(60, 8), &window);
        QVERIFY(!mark->moving());
        QCOMPARE(mark->phase(), 0.0);
        const QImage first = busyMarkPicture(*mark);
        window.show();
        QVERIFY(mark->moving());
        QTRY_VERIFY(mark->phase() >= 4 / 12.0);
        QVERIFY(busyMarkPicture(*mark) != first);
        test::screenshot(*mark, ring ? u"BusyMark-ring"_qs : u"BusyMark-bar"_qs);

        window.hide();
        QVERIFY(!mark->moving());
        const double stopped = mark->phase();
        // A stopped mark has no timer whose end could be waited for: several of its frames' time.
        QVERIFY(!QTest::qWaitFor([&] { return mark->phase() != stopped; }, 300));
    }

    // The bar's strong stretch slides from the left end to the right one; the ring's arc keeps
    // to the circle and leaves the corners of its square blank.
    void theLooksDrawWhereTheyShould()
    {
        QWidget window;
        BusyMark* bar = BusyMark::bar(QSize(60, 8), &window);
        BusyMark* ring = BusyMark::ring(24, &window);
        window.show();
        QTRY_VERIFY(std::abs(bar->phase() - 3 / 12.0) < 1e-9); // stretch over the left third
        const QImage early = busyMarkPicture(*bar);
        QTRY_VERIFY(std::abs(bar->phase() - 10 / 12.0) < 1e-9); // over the right part
        const QImage late = busyMarkPicture(*bar);
        const auto darkness = [](const QImage& picture, int x) { return 255 - qGray(picture.pixel(x, 4)); };
        QVERIFY(darkness(early, 8) > darkness(early, 52));
        QVERIFY(darkness(late, 52) > darkness(late, 8));

        const QImage circle = busyMarkPicture(*ring);
        QCOMPARE(circle.pixel(0, 0), QColor(Qt::white).rgb());
        QCOMPARE(circle.pixel(23, 23), QColor(Qt::white).rgb());
    }
};

TAVRIN_TEST(BusyMarkTest)

#include "BusyMarkTest.moc"

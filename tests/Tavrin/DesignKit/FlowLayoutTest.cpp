/*
 * Checks wrapping twice: first as plain arithmetic in FlowArrangement, then through FlowLayout on
 * real widgets. The arithmetic cases give a width and child sizes and expect one Row for each
 * child plus the total size, with a spacing of 4. The widget case uses blocks with a fixed size
 * hint and a spacing of 6, so its expected rectangles can be worked out by hand.
 */
#include "Tavrin/DesignKit/FlowLayout.h"
#include "Tavrin/DesignKit/FlowArrangement.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Row = FlowArrangement::Row;
using Rows = std::vector<Row>;
using Sizes = std::vector<QSizeF>;

// QTest columns carry their values as QVariant, which needs these vector types declared as
// metatypes.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Sizes)

namespace {

// A child of a fixed ideal size.
class Block final : public QWidget {
public:
    explicit Block(QSize size) : m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

} // namespace

class FlowLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arrange_data()
    {
        QTest::addColumn<std::optional<double>>("width");
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QSizeF>("fits");
        const std::optional<double> none;
        // A Row holds the child's index, its x, its top and its bottom. Without a width nothing
        // wraps: the x values are 0, 40 + 4 = 44 and 44 + 500 + 4 = 548, and the reported width is
        // 0.
        QTest::newRow("no width: one line") << none << Sizes{{40, 10}, {500, 10}, {30, 10}}
                                            << Rows{{0, 0, 0, 10}, {1, 44, 0, 10}, {2, 548, 0, 10}} << QSizeF(0, 10);
        // A child that is too wide still gets a line of its own at x 0, and the size keeps the
        // offered width of 100, not 150.
        QTest::newRow("first child wider than the width") << std::optional<double>(100) << Sizes{{150, 10}, {20, 10}}
                                                          << Rows{{0, 0, 0, 10}, {1, 0, 14, 24}} << QSizeF(100, 24);
        QTest::newRow("equal heights: lines spacing apart")
            << std::optional<double>(100) << Sizes{{60, 10}, {60, 10}, {60, 10}}
            << Rows{{0, 0, 0, 10}, {1, 0, 14, 24}, {2, 0, 28, 38}} << QSizeF(100, 38);
        // 48 + 4 + 48 is exactly 100, so the limit itself still fits.
        QTest::newRow("exact fit stays on the line") << std::optional<double>(100) << Sizes{{48, 10}, {48, 10}}
                                                     << Rows{{0, 0, 0, 10}, {1, 52, 0, 10}} << QSizeF(100, 10);
        // The next line starts below the tallest child of the line before, never over it.
        QTest::newRow("a taller child ends a line")
            << std::optional<double>(100) << Sizes{{40, 10}, {40, 30}, {40, 10}}
            << Rows{{0, 0, 0, 10}, {1, 44, 0, 30}, {2, 0, 34, 44}} << QSizeF(100, 44);
        // With no children the offered width comes back with height 0.
        QTest::newRow("empty") << std::optional<double>(80) << Sizes{} << Rows{} << QSizeF(80, 0);
        QTest::newRow("empty without width") << none << Sizes{} << Rows{} << QSizeF(0, 0);
    }
    void arrange()
    {
        QFETCH(std::optional<double>, width);
        QFETCH(Sizes, sizes);
        QFETCH(Rows, rows);
        QFETCH(QSizeF, fits);
        QCOMPARE(FlowArrangement::arrange(width, sizes, 4), rows);
        QCOMPARE(FlowArrangement::sizeThatFits(width, sizes, 4), fits);
    }

    void theLayoutPlacesChildrenAtTheirSizesAndWraps()
    {
        QWidget host;
        auto* flow = new FlowLayout(6, &host);
        QList<Block*> blocks;
        for (const QSize size : {QSize(70, 20), QSize(70, 28), QSize(70, 20)}) {
            blocks << new Block(size);
            flow->addWidget(blocks.back());
        }
        QVERIFY(flow->hasHeightForWidth());
        // Two blocks take 70 + 6 + 70 = 146 of 160; a third would need 222 and wraps. At 300 all
        // three fit, and the tallest sets the height.
        QCOMPARE(flow->heightForWidth(160), 28 + 6 + 20);
        QCOMPARE(flow->heightForWidth(300), 28);
        // The geometry is set directly, so the blocks are placed without showing the host.
        flow->setGeometry(QRect(0, 0, 160, 54));
        QCOMPARE(blocks[0]->geometry(), QRect(0, 0, 70, 20));
        QCOMPARE(blocks[1]->geometry(), QRect(76, 0, 70, 28));
        QCOMPARE(blocks[2]->geometry(), QRect(0, 34, 70, 20));
        // The minimum is the widest and the tallest child taken together, not the size of a whole
        // line.
        QCOMPARE(flow->minimumSize(), QSize(70, 28));
    }
};

TAVRIN_TEST(FlowLayoutTest)

#include "FlowLayoutTest.moc"

// The brain map's label rules and titles, and the zoom the buttons step through.

#include "Tavrin/Brain/BrainLabels.h"
#include "Tavrin/Brain/BrainViewport.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Kind = BrainGraph::NodeKind;
using Standing = BrainLabels::Standing;

// Qt Test runs the private slots and feeds each row of a "_data" slot to the slot of the same name
// without that ending.
class BrainLabelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The four flags stand in the member order of Standing, which shown() fills by position, so
    // the columns must not be reordered alone. The kind travels as an int and is cast back there.
    void shown_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("faint");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("matching");
        QTest::addColumn<bool>("near");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("nodes");
        QTest::addColumn<bool>("shown");
        // 80 nodes is the last count at which a plain project keeps its label; 81 is the first
        // without it.
        QTest::newRow("few nodes") << int(Kind::Projekt) << false << false << false << false << 1.0 << 80 << true;
        QTest::newRow("many nodes") << int(Kind::Projekt) << false << false << false << false << 1.0 << 81 << false;
        QTest::newRow("an idea among many")
            << int(Kind::Idee) << false << false << false << false << 1.0 << 81 << false;
        QTest::newRow("near the selection")
            << int(Kind::Projekt) << false << false << false << true << 1.0 << 81 << true;
        // 1.96 is two zoom steps of 1.4. The next row shows that 1.8 itself is not yet enough: the
        // zoom must be above it.
        QTest::newRow("zoomed in twice") << int(Kind::Projekt) << false << false << false << false << 1.96 << 81
                                         << true;
        QTest::newRow("at the threshold")
            << int(Kind::Projekt) << false << false << false << false << 1.8 << 81 << false;
        QTest::newRow("theme") << int(Kind::Thema) << false << false << false << false << 1.0 << 500 << true;
        QTest::newRow("technology") << int(Kind::Technik) << false << false << false << false << 1.0 << 500 << true;
        QTest::newRow("selected") << int(Kind::Projekt) << false << true << false << true << 1.0 << 500 << true;
        QTest::newRow("matching") << int(Kind::Projekt) << false << false << true << false << 1.0 << 500 << true;
        // Faint outranks everything: a selection, a zoom of 4 and only 3 nodes would each show the
        // label by themselves.
        QTest::newRow("faint selection") << int(Kind::Projekt) << true << true << false << true << 4.0 << 3 << false;
        QTest::newRow("faint theme") << int(Kind::Thema) << true << false << true << false << 4.0 << 3 << false;
    }
    void shown()
    {
        QFETCH(int, kind);
        QFETCH(bool, faint);
        QFETCH(bool, selected);
        QFETCH(bool, matching);
        QFETCH(bool, near);
        QFETCH(double, zoom);
        QFETCH(int, nodes);
        QFETCH(bool, shown);
        QCOMPARE(BrainLabels::shown(Kind(kind), Standing{faint, selected, matching, near}, zoom, nodes), shown);
    }

    // The cut leaves 36 characters at most, the ellipsis included: 35 + 1. In the flag row the
    // flag takes four UTF-16 units yet counts as one character, so 34 more fit before the
    // ellipsis. Counting units would cut too early.
    void text_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        const QString thirtySix = QString(36, u'a');
        QTest::newRow("36 characters whole") << thirtySix << thirtySix;
        QTest::newRow("37 cut to 35 and an ellipsis") << QString(37, u'b') << QString(35, u'b') + u"…"_qs;
        // Characters as a reader counts them: a flag is one.
        QTest::newRow("flags") << QString(40, u'x').replace(0, 1, u"🇩🇪"_qs) << u"🇩🇪"_qs + QString(34, u'x') + u"…"_qs;
    }
    void text()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QCOMPARE(BrainLabels::text(title), shown);
    }

    // A step multiplies or divides by 1.4 and is held between 0.3 and 8: 0.35 / 1.4 would be 0.25
    // and becomes 0.3.
    void zoomStaysInItsRange()
    {
        QCOMPARE(BrainViewport::zoomedIn(BrainViewport::zoomedIn(1)), 1.4 * 1.4);
        QCOMPARE(BrainViewport::zoomedIn(8), 8.0);
        QCOMPARE(BrainViewport::zoomedOut(0.3), 0.3);
        QCOMPARE(BrainViewport::zoomedOut(0.35), 0.3);
        // Zoom scales about the view's centre; the pan shifts it.
        const QHash<QString, QPointF> layout{{u"a"_qs, {0, 0}}, {u"b"_qs, {100, 100}}};
        const QRectF view(0, 0, 400, 400);
        const auto plain = BrainViewport::fit(layout, view);
        const auto zoomed = BrainViewport::fit(layout, view, 2, QPointF(10, -5));
        QCOMPARE(zoomed.scale, plain.scale * 2);
        // (50, 50) is the middle of the two points, so the doubled scale leaves it in place and
        // the pan alone moves it. The pan is added after scaling: 10 stays 10 and does not become
        // 20.
        QCOMPARE(zoomed.map({50, 50}), plain.map({50, 50}) + QPointF(10, -5));
    }
};

TAVRIN_TEST(BrainLabelsTest)
#include "BrainLabelsTest.moc"

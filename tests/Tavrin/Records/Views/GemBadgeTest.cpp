/*
 * Checks how a gem score turns into a badge's colour and its accessible name, then renders three
 * real badges to see that they differ on screen.
 */
#include "Tavrin/Records/Views/GemBadge.h"
#include "Tavrin/DesignKit/Color.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QBoxLayout>
#include <QtTest>

using namespace tavrin;

class GemBadgeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gemScoreColor_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QColor>("color");
        const QPalette palette;
        // The rows sit on both sides of each limit: up to 59 is secondary, 60 to 79 blue, and
        // orange starts at 80. The secondary colour is taken from a default palette, the same kind
        // the test passes to scoreColor().
        QTest::newRow("59") << 59 << Color::secondary(palette);
        QTest::newRow("60") << 60 << Color::systemBlue();
        QTest::newRow("79") << 79 << Color::systemBlue();
        QTest::newRow("80") << 80 << Color::systemOrange();
    }
    void gemScoreColor()
    {
        QFETCH(int, score);
        QFETCH(QColor, color);
        QCOMPARE(GemBadge::scoreColor(score, QPalette()), color);
        QCOMPARE(GemBadge(score).accessibleName(), u"Gem score " + QString::number(score) + u" of 100");
    }

    // A low, a middling and a high score side by side, each in its own colour.
    void threeScoresLookApart()
    {
        QWidget strip;
        strip.setAutoFillBackground(true);
        auto* row = new QHBoxLayout(&strip);
        // One score per colour band. The badges have no parent yet; addWidget() hands them to
        // strip, which deletes them when it goes out of scope.
        QList<GemBadge*> badges{new GemBadge(42), new GemBadge(71), new GemBadge(88)};
        for (GemBadge* badge : badges)
            row->addWidget(badge);
        QVERIFY(!test::screenshot(strip, u"GemBadges"_qs).isNull());
        const QImage low = badges.at(0)->grab().toImage();
        QVERIFY(low != badges.at(1)->grab().toImage());
        QVERIFY(badges.at(1)->grab().toImage() != badges.at(2)->grab().toImage());
    }
};

TAVRIN_TEST(GemBadgeTest)

#include "GemBadgeTest.moc"

/*
 * Checks the colour and wording of a badge that tells an age in days, and that an action icon
 * reports a click unless it is disabled. The badge is asked directly for its colour and text; the
 * icons get simulated mouse clicks, counted by signal spies.
 */
#include "Tavrin/DesignKit/ActionIcon.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/StaleBadge.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

class KitPartsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void staleAgeColor_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QColor>("color");
        // The ages sit on both sides of each change of colour: 13 is green and 14 orange, 59 is
        // orange and 60 red. A negative age counts as green.
        QTest::newRow("negative") << -3 << Color::systemGreen();
        QTest::newRow("13") << 13 << Color::systemGreen();
        QTest::newRow("14") << 14 << Color::systemOrange();
        QTest::newRow("59") << 59 << Color::systemOrange();
        QTest::newRow("60") << 60 << Color::systemRed();
    }
    void staleAgeColor()
    {
        QFETCH(int, days);
        QFETCH(QColor, color);
        QCOMPARE(StaleBadge::ageColor(days), color);
        // The number is written as it is, so -3 reads "-3 days ago".
        QCOMPARE(StaleBadge(days).text(), QString::number(days) + u" days ago");
    }

    void anActionIconRunsItsActionUnlessDisabled()
    {
        ActionIcon enabled(u"trash"_qs, u"Delete"_qs, false);
        ActionIcon disabled(u"trash"_qs, u"Delete"_qs, true);
        QCOMPARE(enabled.toolTip(), u"Delete"_qs);
        QCOMPARE(enabled.accessibleName(), u"Delete"_qs);
        QSignalSpy pressedEnabled(&enabled, &ActionIcon::clicked);
        QSignalSpy pressedDisabled(&disabled, &ActionIcon::clicked);
        // The icons are not shown and no layout sizes them, so they take their hinted size here;
        // the click then lands in the middle of that area.
        enabled.resize(enabled.sizeHint());
        disabled.resize(disabled.sizeHint());
        QTest::mouseClick(&enabled, Qt::LeftButton);
        QTest::mouseClick(&disabled, Qt::LeftButton);
        QCOMPARE(pressedEnabled.size(), 1);
        QCOMPARE(pressedDisabled.size(), 0);
        QCOMPARE(enabled.sizeHint(), QSize(28, 24));
    }
};

TAVRIN_TEST(KitPartsTest)

#include "KitPartsTest.moc"

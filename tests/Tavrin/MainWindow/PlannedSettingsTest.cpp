/*
 * Writes each planned settings section as one line of text and compares the whole list, so that an
 * added, missing or reordered section fails the test.
 */
#include "Tavrin/MainWindow/PlannedSettings.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The settings sections of the features still to come: their rows, and the lines of their panes.
class PlannedSettingsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sectionsAfterTheBuiltOnes()
    {
        QStringList shown;
        for (const plannedSettings::Planned& planned : plannedSettings::all()) {
            const SettingsSection& section = planned.section;
            // The summary is taken from a default configuration, so "Off" is what Mail shows
            // before anything is set.
            shown << section.raw + u'|' + section.title + u'|' + section.symbol + u'|' + QString::number(section.order)
                    + u'|' + section.summary(WibbeltConfig());
            QVERIFY2(planned.notThereYet.contains(u"not there yet"_qs), qPrintable(planned.notThereYet));
        }
        // Raw value, title, symbol, order and summary, in that sequence.
        QCOMPARE(shown, QStringList({u"Mail|Mail|envelope|80|Off"_qs}));
    }
};

TAVRIN_TEST(PlannedSettingsTest)
#include "PlannedSettingsTest.moc"

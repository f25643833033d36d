/*
 * Checks the gauge readings of the machine and the line made from them. The first two tests are
 * tables whose actual values are computed while the rows are built, so their slots only compare.
 * The other tests work on a MacLine widget, which takes its values from a function and shows a
 * change after refresh().
 */
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/MainWindow/Views/GaugeReadings.h"
#include "Tavrin/MainWindow/Views/MacLine.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace tavrin;

Q_DECLARE_METATYPE(GaugeReading)

namespace {

GaugeReading reading(const QString& word, std::optional<double> share, const QColor& tint)
{
    // A share without a value stands for a gauge that has no figure; the rows write it as {}.
    return GaugeReading{word, share, tint};
}

LimitReading limit(double percent, LimitWindow window)
{
    return LimitReading{percent, window};
}

} // namespace

// The machine's readings and its line at the foot of the sidebar.
class MachineLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readings_data()
    {
        QTest::addColumn<GaugeReading>("actual");
        QTest::addColumn<GaugeReading>("expected");
        const QColor gray = Color::systemGray();
        QTest::newRow("cpu without sample") << GaugeReadings::cpu(std::nullopt) << reading(u"—"_qs, {}, gray);
        // The limit belongs to the upper side: 0.85 is already high and orange, 0.84 is still calm
        // and green.
        QTest::newRow("cpu at 0.85") << GaugeReadings::cpu(0.85) << reading(u"high"_qs, 0.85, Color::systemOrange());
        QTest::newRow("cpu at 0.84") << GaugeReadings::cpu(0.84) << reading(u"calm"_qs, 0.84, Color::systemGreen());
        QTest::newRow("memory ok") << GaugeReadings::memory(GaugeLevel::ok, 0.4)
                                   << reading(u"ok"_qs, 0.4, Color::systemGreen());
        QTest::newRow("memory low, no share")
            << GaugeReadings::memory(GaugeLevel::knapp, std::nullopt) << reading(u"low"_qs, {}, Color::systemOrange());
        QTest::newRow("memory critical") << GaugeReadings::memory(GaugeLevel::kritisch, 0.97)
                                         << reading(u"critical"_qs, 0.97, Color::systemRed());
        QTest::newRow("no worst volume") << GaugeReadings::disk(std::nullopt) << reading(u"—"_qs, {}, gray);
        // The share is the used part, not the free one: (500e9 - 0) / 500e9 = 1.0.
        QTest::newRow("full critical volume")
            << GaugeReadings::disk(VolumeReading{u"0 B"_qs, 0, 500e9, GaugeLevel::kritisch})
            << reading(u"0 B free"_qs, 1.0, Color::systemRed());
        // A total of 0 cannot be divided by, so there is no share, and the tint is gray although
        // the level is ok.
        QTest::newRow("volume without total")
            << GaugeReadings::disk(VolumeReading{u"0 B"_qs, 0, 0, GaugeLevel::ok}) << reading(u"0 B free"_qs, {}, gray);
        // 25e9 free of 100e9 leaves 75e9 used, a share of 0.75.
        QTest::newRow("volume low") << GaugeReadings::disk(VolumeReading{u"25 GB"_qs, 25e9, 100e9, GaugeLevel::knapp})
                                    << reading(u"25 GB free"_qs, 0.75, Color::systemOrange());
        QTest::newRow("no limit") << GaugeReadings::limit(std::nullopt) << reading(u"—"_qs, {}, gray);
        // Only the word is rounded: 96.5 reads as 97%, while the share stays 0.965.
        QTest::newRow("96.5 % of 5 h") << GaugeReadings::limit(limit(96.5, LimitWindow::fiveHour))
                                       << reading(u"97% of 5 h"_qs, 0.965, Color::systemRed());
        QTest::newRow("80 % of week") << GaugeReadings::limit(limit(80, LimitWindow::sevenDay))
                                      << reading(u"80% of week"_qs, 0.8, Color::systemOrange());
        // The word tells the real 130%, but the share stops at 1.0, a full gauge.
        QTest::newRow("130 % of 5 h") << GaugeReadings::limit(limit(130, LimitWindow::fiveHour))
                                      << reading(u"130% of 5 h"_qs, 1.0, Color::systemRed());
        // Rounding halves to the even number would give 42 here; the word must say 43.
        QTest::newRow("42.5 % rounds away from zero")
            << GaugeReadings::limit(limit(42.5, LimitWindow::sevenDay)) << reading(u"43% of week"_qs, 0.425, gray);
    }
    void readings()
    {
        QFETCH(GaugeReading, actual);
        QFETCH(GaugeReading, expected);
        QCOMPARE(actual.word, expected.word);
        QCOMPARE(actual.tint, expected.tint);
        // Stands before the dereference below: if only one side has a share, the row fails and
        // returns here.
        QCOMPARE(actual.share.has_value(), expected.share.has_value());
        // The shares come from divisions, so the last bits may differ from the literal.
        if (expected.share)
            QVERIFY(std::abs(*actual.share - *expected.share) < 1e-9);
    }

    void machineLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing known") << MacLine::line({}) << u"—"_qs;
        // The values go in by position: badge, alert, volume, the Claude limit and last
        // codexWorst, still without a value.
        MacLine::Inputs full{u"low"_qs, true, VolumeReading{u"41.2 GB"_qs, 41.2e9, 500e9, GaugeLevel::ok},
                             limit(42, LimitWindow::fiveHour), std::nullopt};
        QTest::newRow("badge, volume and Claude") << MacLine::line(full) << u"low · 41.2 GB free · Claude 42%"_qs;
        // The row above already holds its finished text, so changing full affects only the next
        // one. 7.5 is rounded up to 8%.
        full.codexWorst = limit(7.5, LimitWindow::sevenDay);
        QTest::newRow("and Codex") << MacLine::line(full) << u"low · 41.2 GB free · Claude 42% · Codex 8%"_qs;
    }
    void machineLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(line, expected);
    }

    void theDotIsRedOnlyForAnAlert()
    {
        MacLine::Inputs inputs;
        // The line keeps the function and not its result. It reads inputs by reference, so the new
        // values below show once refresh() has asked again.
        MacLine line([&inputs] { return inputs; });
        QCOMPARE(line.text(), u"This Computer —"_qs);
        // Without an alert any colour but red will do; the test leaves open which.
        QVERIFY(line.dotColor() != Color::systemRed());
        inputs.badge = u"low"_qs;
        inputs.alert = true;
        line.refresh();
        QCOMPARE(line.dotColor(), Color::systemRed());
        QCOMPARE(line.text(), u"This Computer low"_qs);
        QSignalSpy clicked(&line, &MacLine::clicked);
        // The widget is never shown, so it gets a size by hand; the click lands in its middle.
        line.resize(240, 40);
        QTest::mouseClick(&line, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
    }

    void aLineIsPictured()
    {
        MacLine line([] {
            return MacLine::Inputs{u"low"_qs, true, VolumeReading{u"41.2 GB"_qs, 41.2e9, 500e9, GaugeLevel::ok},
                                   LimitReading{42, LimitWindow::fiveHour}, std::nullopt};
        });
        // Proves that a picture comes out, not what is on it.
        QVERIFY(!test::screenshot(line, u"MacLine"_qs, QSize(260, 0)).isNull());
    }
};

TAVRIN_TEST(MachineLineTest)

#include "MachineLineTest.moc"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/GaugeBar.h"
#include "Tavrin/DesignKit/GaugeRow.h"
#include "Tavrin/DesignKit/HoverButton.h"
#include "Tavrin/DesignKit/MacGauges.h"
#include "Tavrin/DesignKit/MacLine.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace tavrin;

Q_DECLARE_METATYPE(GaugeReading)

namespace {

GaugeReading reading(const QString& word, std::optional<double> share, const QColor& tint)
{
    return GaugeReading{word, share, tint};
}

LimitReading limit(double percent, LimitWindow window)
{
    return LimitReading{percent, window};
}

} // namespace

class GaugesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readings_data()
    {
        QTest::addColumn<GaugeReading>("actual");
        QTest::addColumn<GaugeReading>("expected");
        const QColor gray = Color::systemGray();
        QTest::newRow("cpu without sample") << GaugeReadings::cpu(std::nullopt) << reading(u"—"_qs, {}, gray);
        QTest::newRow("cpu at 0.85") << GaugeReadings::cpu(0.85) << reading(u"high"_qs, 0.85, Color::systemOrange());
        QTest::newRow("cpu at 0.84") << GaugeReadings::cpu(0.84) << reading(u"calm"_qs, 0.84, Color::systemGreen());
        QTest::newRow("memory ok") << GaugeReadings::memory(GaugeLevel::ok, 0.4)
                                   << reading(u"ok"_qs, 0.4, Color::systemGreen());
        QTest::newRow("memory low, no share")
            << GaugeReadings::memory(GaugeLevel::knapp, std::nullopt) << reading(u"low"_qs, {}, Color::systemOrange());
        QTest::newRow("memory critical") << GaugeReadings::memory(GaugeLevel::kritisch, 0.97)
                                         << reading(u"critical"_qs, 0.97, Color::systemRed());
        QTest::newRow("no worst volume") << GaugeReadings::disk(std::nullopt) << reading(u"—"_qs, {}, gray);
        QTest::newRow("full critical volume")
            << GaugeReadings::disk(VolumeReading{u"0 B"_qs, 0, 500e9, GaugeLevel::kritisch})
            << reading(u"0 B free"_qs, 1.0, Color::systemRed());
        QTest::newRow("volume without total")
            << GaugeReadings::disk(VolumeReading{u"0 B"_qs, 0, 0, GaugeLevel::ok}) << reading(u"0 B free"_qs, {}, gray);
        QTest::newRow("volume low") << GaugeReadings::disk(VolumeReading{u"25 GB"_qs, 25e9, 100e9, GaugeLevel::knapp})
                                    << reading(u"25 GB free"_qs, 0.75, Color::systemOrange());
        QTest::newRow("no limit") << GaugeReadings::limit(std::nullopt) << reading(u"—"_qs, {}, gray);
        QTest::newRow("96.5 % of 5 h") << GaugeReadings::limit(limit(96.5, LimitWindow::fiveHour))
                                       << reading(u"97% of 5 h"_qs, 0.965, Color::systemRed());
        QTest::newRow("80 % of week") << GaugeReadings::limit(limit(80, LimitWindow::sevenDay))
                                      << reading(u"80% of week"_qs, 0.8, Color::systemOrange());
        QTest::newRow("130 % of 5 h") << GaugeReadings::limit(limit(130, LimitWindow::fiveHour))
                                      << reading(u"130% of 5 h"_qs, 1.0, Color::systemRed());
        QTest::newRow("42.5 % rounds away from zero")
            << GaugeReadings::limit(limit(42.5, LimitWindow::sevenDay)) << reading(u"43% of week"_qs, 0.425, gray);
    }
    void readings()
    {
        QFETCH(GaugeReading, actual);
        QFETCH(GaugeReading, expected);
        QCOMPARE(actual.word, expected.word);
        QCOMPARE(actual.tint, expected.tint);
        QCOMPARE(actual.share.has_value(), expected.share.has_value());
        if (expected.share)
            QVERIFY(std::abs(*actual.share - *expected.share) < 1e-9);
    }

    void barWidthIsClamped_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("width");
        QTest::newRow("half") << 0.5 << 50.0;
        QTest::newRow("negative") << -0.2 << 0.0;
        QTest::newRow("over full") << 1.7 << 100.0;
        QTest::newRow("not a number") << std::nan("") << 0.0;
    }
    void barWidthIsClamped()
    {
        QFETCH(double, share);
        QFETCH(double, width);
        QCOMPARE(GaugeBar::filledWidth(share, 100), width);
    }

    void aQuietReadingHasNoBarAndRegularWeight()
    {
        GaugeRow quiet(u"CPU"_qs, GaugeReadings::cpu(std::nullopt));
        GaugeRow busy(u"CPU"_qs, GaugeReadings::cpu(0.9));
        QVERIFY(!quiet.hasBar());
        QVERIFY(busy.hasBar());
        QCOMPARE(quiet.findChild<QLabel*>(u"word"_qs)->font().weight(), QFont::Normal);
        QCOMPARE(busy.findChild<QLabel*>(u"word"_qs)->font().weight(), QFont::DemiBold);
    }

    void theCodexGaugeShowsOnlyWithAReading()
    {
        MacGauges::Inputs inputs;
        QCOMPARE(MacGauges::gauges(inputs).size(), 4u);
        inputs.codexWorst = limit(10, LimitWindow::sevenDay);
        const std::vector<MacGauges::Gauge> five = MacGauges::gauges(inputs);
        QCOMPARE(five.size(), 5u);
        QCOMPARE(five.back().label, u"Codex Limit"_qs);
        QCOMPARE(five.back().route, std::optional<QString>(u"codex:limits"_qs));
    }

    void clickingAGaugeReportsItsRoute()
    {
        MacGauges::Inputs inputs;
        inputs.cpuShare = 0.3;
        MacGauges gauges([&inputs] { return inputs; }, true);
        gauges.resize(260, gauges.sizeHint().height());
        gauges.show();
        QSignalSpy opened(&gauges, &MacGauges::opened);
        QList<HoverButton*> buttons = gauges.findChildren<HoverButton*>();
        QCOMPARE(buttons.size(), 4);
        QCOMPARE(buttons.at(2)->toolTip(), u"Open Storage in Tavrin"_qs);
        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        QTest::mouseClick(buttons.at(2), Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).at(0).value<std::optional<QString>>(), std::optional<QString>(u"mac:cpu"_qs));
        QCOMPARE(opened.at(1).at(0).value<std::optional<QString>>(), std::nullopt);

        // A new worst volume is read on the next refresh, and its route names it.
        inputs.worstVolume = VolumeReading{u"3 GB"_qs, 3e9, 500e9, GaugeLevel::kritisch};
        inputs.worstVolumeName = u"Macintosh HD"_qs;
        gauges.refresh();
        buttons = gauges.findChildren<HoverButton*>();
        QTest::mouseClick(buttons.at(2), Qt::LeftButton);
        QCOMPARE(opened.at(2).at(0).value<std::optional<QString>>(), std::optional<QString>(u"vol:Macintosh HD"_qs));
    }

    void withoutTapTheGaugesAreNotButtons()
    {
        MacGauges gauges([] { return MacGauges::Inputs{}; }, false);
        QVERIFY(gauges.findChildren<HoverButton*>().isEmpty());
        QCOMPARE(gauges.findChildren<GaugeRow*>().size(), 4);
    }

    void theGaugesRereadOnTheirOwn()
    {
        int reads = 0;
        MacGauges gauges(
            [&reads] {
                ++reads;
                return MacGauges::Inputs{};
            },
            false);
        gauges.setInterval(std::chrono::milliseconds(20));
        gauges.show();
        QTRY_VERIFY(reads >= 4);
        // Hidden, the gauges stop reading.
        gauges.hide();
        const int whenHidden = reads;
        QTest::qWait(100);
        QCOMPARE(reads, whenHidden);
    }

    void machineLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing known") << MacLine::line({}) << u"—"_qs;
        MacLine::Inputs full{u"low"_qs, true, VolumeReading{u"41.2 GB"_qs, 41.2e9, 500e9, GaugeLevel::ok},
                             limit(42, LimitWindow::fiveHour), std::nullopt};
        QTest::newRow("badge, volume and Claude") << MacLine::line(full) << u"low · 41.2 GB free · Claude 42%"_qs;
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
        MacLine line([&inputs] { return inputs; });
        QCOMPARE(line.text(), u"This Computer —"_qs);
        QVERIFY(line.dotColor() != Color::systemRed());
        inputs.badge = u"low"_qs;
        inputs.alert = true;
        line.refresh();
        QCOMPARE(line.dotColor(), Color::systemRed());
        QCOMPARE(line.text(), u"This Computer low"_qs);
        QSignalSpy clicked(&line, &MacLine::clicked);
        line.resize(240, 40);
        QTest::mouseClick(&line, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
    }
};

TAVRIN_TEST(GaugesTest)

#include "GaugesTest.moc"

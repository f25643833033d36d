/*
 * Checks the column of gauges for the machine and the agents' limits: which gauges appear for
 * given inputs, what a click reports, and how the widget rereads its inputs. The widget gets a
 * function that delivers the inputs, so a test changes a local value and sees it at the next
 * refresh. A second argument decides whether the gauges are buttons.
 */
#include "Tavrin/MenuBar/Views/MacGauges.h"
#include "Tavrin/DesignKit/GaugeRow.h"
#include "Tavrin/DesignKit/HoverButton.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

class MacGaugesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theCodexGaugeShowsOnlyWithAReading()
    {
        MacGauges::Inputs inputs;
        QCOMPARE(MacGauges::gauges(inputs).size(), 4u);
        // Four gauges are there even with empty inputs. This reading adds the fifth, at the end,
        // so the positions of the others do not shift.
        inputs.codexWorst = LimitReading{10, LimitWindow::sevenDay};
        const std::vector<MacGauges::Gauge> five = MacGauges::gauges(inputs);
        QCOMPARE(five.size(), 5u);
        QCOMPARE(five.back().label, u"Codex Limit"_qs);
        QCOMPARE(five.back().route, std::optional<QString>(u"codex:limits"_qs));
    }

    void clickingAGaugeReportsItsRoute()
    {
        MacGauges::Inputs inputs;
        inputs.cpuShare = 0.3;
        // The inputs are captured by reference, so the change made further down reaches the widget
        // without building a new one.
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
        // No volume has been read yet, so the storage gauge still reports the click, but with an
        // empty route.
        QCOMPARE(opened.at(1).at(0).value<std::optional<QString>>(), std::nullopt);

        // A new worst volume is read on the next refresh, and its route names it.
        inputs.worstVolume = VolumeReading{u"3 GB"_qs, 3e9, 500e9, GaugeLevel::kritisch};
        inputs.worstVolumeName = u"Macintosh HD"_qs;
        gauges.refresh();
        // The buttons are looked up anew, as a refresh may replace them and leave the old pointers
        // dangling.
        buttons = gauges.findChildren<HoverButton*>();
        QTest::mouseClick(buttons.at(2), Qt::LeftButton);
        QCOMPARE(opened.at(2).at(0).value<std::optional<QString>>(), std::optional<QString>(u"vol:Macintosh HD"_qs));
    }

    void withoutTapTheGaugesAreNotButtons()
    {
        // The rows are still there, all four of them, but without a button around any.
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
        // Waits for several reads, not just the first, which shows that the timer repeats.
        QTRY_VERIFY(reads >= 4);
        // Hidden, the gauges stop reading.
        gauges.hide();
        // The count is taken after hiding, so reads from before do not disturb the comparison.
        const int whenHidden = reads;
        // Hidden gauges have no timer whose end could be waited for: five of their intervals.
        QVERIFY(!QTest::qWaitFor([&] { return reads != whenHidden; }, 100));
    }

    void theGaugesArePictured()
    {
        MacGauges::Inputs inputs;
        inputs.cpuShare = 0.91;
        inputs.memoryPressure = GaugeLevel::knapp;
        inputs.memoryShare = 0.82;
        inputs.claudeWorst = LimitReading{96.5, LimitWindow::fiveHour};
        inputs.codexWorst = LimitReading{40, LimitWindow::sevenDay};
        // The inputs include a Codex limit, hence the five rows counted below.
        MacGauges gauges([inputs] { return inputs; }, true);
        QVERIFY(!test::screenshot(gauges, u"MacGauges"_qs, QSize(280, 0)).isNull());
        QCOMPARE(gauges.findChildren<GaugeRow*>().size(), 5);
    }
};

TAVRIN_TEST(MacGaugesTest)

#include "MacGaugesTest.moc"

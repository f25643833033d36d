/*
 * Feeds made-up measurements to HelpSituation::values and compares the placeholders it returns for
 * a hint's text, or nothing when the situation doesn't hold. Small builders fill one kind of input
 * each and leave the others unset, so a row depends only on what it names. The rows sit on the
 * edges: exact thresholds, rounding, ties and missing readings.
 */
#include "Tavrin/Help/HelpSituation.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Values = QMap<QString, QString>;

// The alias is needed because the comma in QMap<QString, QString> would split the macro's
// argument.
Q_DECLARE_METATYPE(std::optional<Values>)
Q_DECLARE_METATYPE(tavrin::HelpSituation::Inputs)

namespace {

constexpr qint64 gb = 1'000'000'000;

// A report whose one volume has `free` of `total` bytes at `level`, with `reclaimable` bytes of
// leftovers nothing holds.
PanelStorage disk(qint64 total, qint64 free, PanelLevel level, qint64 reclaimable)
{
    // The volume takes free before total, the reverse of this helper's parameters. The level goes
    // into both the report and its volume, so the two agree.
    return {level, PanelVolume{u"Home"_qs, free, total, level}, reclaimable};
}

ClaudeUsage::Limits limits(double percent)
{
    return {{{ClaudeUsage::Window::fiveHour, percent, {}, {}}}};
}

// servers(0) is a sample that found none, while default Inputs hold no sample at all. Both have
// rows, and both must give no values.
HelpSituation::Inputs servers(int count)
{
    HelpSituation::Inputs inputs;
    Abraeumer::Snapshot snapshot;
    snapshot.servers.resize(size_t(count));
    inputs.running = snapshot;
    return inputs;
}

HelpSituation::Inputs ofDisk(PanelStorage report)
{
    HelpSituation::Inputs inputs;
    inputs.disk = std::move(report);
    return inputs;
}

// An empty optional leaves that tool's limits unset, which differs from a reading of 0 percent.
HelpSituation::Inputs ofLimits(std::optional<double> claude, std::optional<double> codex)
{
    HelpSituation::Inputs inputs;
    if (claude)
        inputs.claudeLimits = limits(*claude);
    if (codex)
        inputs.codexLimits = limits(*codex);
    return inputs;
}

} // namespace

class HelpSituationTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void situations_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<HelpSituation::Inputs>("inputs");
        QTest::addColumn<std::optional<Values>>("values");
        const std::optional<Values> none;
        QTest::newRow("servers running") << u"running.servers"_qs << servers(3)
                                         << std::optional(Values{{u"count"_qs, u"3"_qs}});
        QTest::newRow("no servers") << u"running.servers"_qs << servers(0) << none;
        QTest::newRow("nothing sampled") << u"running.servers"_qs << HelpSituation::Inputs() << none;
        // 500 GB of which 20 are free: 96 % used.
        QTest::newRow("tight, 1 GB back") << u"disk.tight"_qs << ofDisk(disk(500 * gb, 20 * gb, PanelLevel::tight, gb))
                                          << std::optional(Values{{u"percent"_qs, u"96"_qs}, {u"gb"_qs, u"1"_qs}});
        // One byte less than the row above, 999'999'999, and the hint is gone: a full
        // 1'000'000'000 reclaimable bytes is the least that counts.
        QTest::newRow("tight, short of 1 GB")
            << u"disk.tight"_qs << ofDisk(disk(500 * gb, 20 * gb, PanelLevel::tight, gb - 1)) << none;
        // 90 GB could be reclaimed, but the level is ok, so the amount alone never raises the
        // hint.
        QTest::newRow("level ok") << u"disk.tight"_qs << ofDisk(disk(500 * gb, 400 * gb, PanelLevel::ok, 90 * gb))
                                  << none;
        QTest::newRow("no report") << u"disk.tight"_qs << HelpSituation::Inputs() << none;
        QTest::newRow("limit at 80") << u"limit.high"_qs << ofLimits(80, std::nullopt)
                                     << std::optional(Values{{u"tool"_qs, u"Claude"_qs}, {u"percent"_qs, u"80"_qs}});
        // 79.9 would round to 80, so the threshold is applied to the exact value and rounding only
        // shapes the text.
        QTest::newRow("limit at 79.9") << u"limit.high"_qs << ofLimits(79.9, std::nullopt) << none;
        QTest::newRow("80.5 rounds up") << u"limit.high"_qs << ofLimits(80.5, std::nullopt)
                                        << std::optional(Values{{u"tool"_qs, u"Claude"_qs}, {u"percent"_qs, u"81"_qs}});
        QTest::newRow("99.5 rounds up") << u"limit.high"_qs << ofLimits(std::nullopt, 99.5)
                                        << std::optional(Values{{u"tool"_qs, u"Codex"_qs}, {u"percent"_qs, u"100"_qs}});
        // Codex has to be strictly higher to be named. At 85 to 85 Claude stays, at 82 to 91 Codex
        // takes over.
        QTest::newRow("tie names Claude")
            << u"limit.high"_qs << ofLimits(85, 85)
            << std::optional(Values{{u"tool"_qs, u"Claude"_qs}, {u"percent"_qs, u"85"_qs}});
        QTest::newRow("Codex alone") << u"limit.high"_qs << ofLimits(std::nullopt, 90)
                                     << std::optional(Values{{u"tool"_qs, u"Codex"_qs}, {u"percent"_qs, u"90"_qs}});
        QTest::newRow("higher Codex") << u"limit.high"_qs << ofLimits(82, 91)
                                      << std::optional(Values{{u"tool"_qs, u"Codex"_qs}, {u"percent"_qs, u"91"_qs}});
        QTest::newRow("unknown situation") << u"moon.full"_qs << servers(3) << none;
    }
    void situations()
    {
        QFETCH(QString, situation);
        QFETCH(HelpSituation::Inputs, inputs);
        QFETCH(std::optional<Values>, values);
        // Compares optionals, so an empty map would not pass for no values.
        QCOMPARE(HelpSituation::values(situation, inputs), values);
    }
};

TAVRIN_TEST(HelpSituationTest)
#include "HelpSituationTest.moc"

#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <memory>

#include <sched.h>
#include <unistd.h>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// User and system time the process used so far, in clock ticks; 0 when it cannot be read.
long long usedTicks(qint64 pid)
{
    QFile stat(u"/proc/"_qs + QString::number(pid) + u"/stat"_qs);
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.read(4096);
    // The fields after the name in parentheses: state is the first, utime the 12th, stime the 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : 0;
}

// One busy child on each of the machine's cores; empty when one did not start. The test itself
// may run on fewer (a CI job given two cores of fifteen), so each child is placed on its own.
std::vector<std::unique_ptr<QProcess>> busyOnEveryCore()
{
    std::vector<std::unique_ptr<QProcess>> busy;
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    for (long core = 0; core < cores; ++core) {
        busy.push_back(std::make_unique<QProcess>());
        busy.back()->setStandardOutputFile(QProcess::nullDevice());
        busy.back()->setChildProcessModifier([core] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(int(core), &one);
            ::sched_setaffinity(0, sizeof one, &one); // refused, it runs where it may
        });
        busy.back()->start(u"yes"_qs, {u"tavrin-load-flow"_qs});
        if (!busy.back()->waitForStarted())
            return {};
    }
    return busy;
}

// Opens the CPU page and waits until it shows its first measurement.
bool cpuPageMeasured(RunningApp& app)
{
    return app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"mac:cpu"_qs}}).success
        && app.waitForNode(
            [](const UITopologyNode& node) {
                return node.label.value_or(QString()).contains(u"% of all cores busy · "_qs);
            },
            30000);
}

} // namespace

// The real program: This Computer leads with the memory and processor rows, and the processor
// view of the load page lists the busy processes once measured. A busy child of the test's makes
// sure there is one; on a busy machine it need not be among the first five, so any group counts.
class LoadPageFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void aBusyProcessIsListed()
    {
        QProcess busy;
        busy.setStandardOutputFile(QProcess::nullDevice());
        busy.start(u"yes"_qs, {u"tavrin-load-flow"_qs});
        QVERIFY(busy.waitForStarted());
        RunningApp& app = m_flow->prepare(RunningApp::Options{});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"mac:memory"_qs}}).success);
        QVERIFY2(app.waitForNode(
                     [](const UITopologyNode& node) {
                         return node.role == u"item"_qs && node.label && node.label->startsWith(u"CPU"_qs);
                     },
                     20000),
                 "This Computer shows no processor row");
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) { return node.label == u"Biggest users"_qs; }, 20000),
                 "the memory view is not shown");
        QVERIFY(!m_flow->screenshot(u"load-memory"_qs).isNull());
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"mac:cpu"_qs}}).success);
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) { return node.label == u"Busy right now"_qs; }, 20000),
                 "the processor view is not shown");
        const auto measure = app.waitForNode(test::labelled(u"button"_qs, u"Measure Again"_qs), 10000);
        QVERIFY2(measure, "no Measure Again");
        QVERIFY(app.click(*measure));
        QVERIFY2(app.waitForNode(
                     [](const UITopologyNode& node) {
                         return node.label && node.label->contains(u" — "_qs) && node.label->endsWith(u'%');
                     },
                     30000),
                 "no busy process is listed");
        QVERIFY(!m_flow->screenshot(u"load-cpu"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
        busy.kill();
        busy.waitForFinished();
    }

    // With every core kept busy by processes younger than the page's first measurement, the CPU
    // page counts them all, says what it counts, and gives the reading the same word as the
    // This Computer list: "high".
    void everyBusyCoreCountsAndEveryPageSaysHigh()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY2(cpuPageMeasured(app), "the first measurement is not shown");
        std::vector<std::unique_ptr<QProcess>> busy = busyOnEveryCore();
        QVERIFY(!busy.empty());
        const auto high = [](const UITopologyNode& node) {
            static const QRegularExpression meta(u"^(8[5-9]|9\\d|100)% of all cores busy · high$"_qs);
            return meta.match(node.label.value_or(QString())).hasMatch();
        };
        QVERIFY2(app.clickUntil(test::labelled(u"button"_qs, u"Measure Again"_qs),
                                [&app, &high] { return app.waitForNode(high, 5000).has_value(); }),
                 "the page never counts all cores busy");
        QVERIFY2(app.waitForNode(
                     [](const UITopologyNode& node) {
                         return node.label.value_or(QString()).contains(
                             u"share of all cores the system counted busy"_qs);
                     },
                     5000),
                 "the page does not say what it counts");
        QCOMPARE(m_flow->picturesAtBothSizes(u"load-cpu-high"_qs), QString());
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"mac:memory"_qs}}).success);
        QVERIFY2(app.waitForNode(
                     [](const UITopologyNode& node) {
                         const QString label = node.label.value_or(QString());
                         return node.role == u"item"_qs && label.startsWith(u"CPU"_qs) && label.contains(u"high"_qs);
                     },
                     20000),
                 "This Computer's processor row does not say high");
        QVERIFY(!m_flow->screenshot(u"load-this-computer-high"_qs).isNull());
        busy.clear();
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // A program started after the page's first measurement is listed by the very next one,
    // beside the figure it adds to, not only by the one after.
    void aProgramStartedSinceTheReadingBeforeIsListed()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY2(cpuPageMeasured(app), "the first measurement is not shown");
        // Busy on every core, so that on a machine busy with other work too the children's
        // group is among the five the list shows.
        std::vector<std::unique_ptr<QProcess>> busy = busyOnEveryCore();
        QVERIFY(!busy.empty());
        // A second of processor time: well above the list's threshold over the span since the
        // first measurement, however busy the machine keeps it from running.
        QTRY_VERIFY_WITH_TIMEOUT(usedTicks(busy.front()->processId()) >= ::sysconf(_SC_CLK_TCK), 60000);
        const auto measure = app.waitForNode(test::labelled(u"button"_qs, u"Measure Again"_qs), 10000);
        QVERIFY2(measure, "no Measure Again");
        QVERIFY(app.click(*measure));
        QVERIFY2(app.waitForNode(
                     [](const UITopologyNode& node) {
                         const QString label = node.label.value_or(QString());
                         return label.startsWith(u"yes"_qs) && label.contains(u" — "_qs);
                     },
                     15000),
                 "the program started since the first measurement is not listed");
        QVERIFY(!test::shows(app, [](const UITopologyNode& node) { return node.label == u"Nothing unusual."_qs; }));
        QCOMPARE(m_flow->picturesAtBothSizes(u"load-cpu-newcomer"_qs), QString());
        busy.clear();
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // The bridge's load keys after a sample, in the shapes the page's rows use: what they list
    // depends on the machine, their form does not.
    void theSnapshotCarriesTheLoad()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.action(u"loadSample"_qs).success);
        const QMap<QString, QString> state = app.snapshot();
        bool whole = false;
        const int cpu = state.value(u"load.cpu"_qs).toInt(&whole);
        QVERIFY2(whole && cpu >= 0 && cpu <= 100, qPrintable(state.value(u"load.cpu"_qs, u"absent"_qs)));
        const auto shaped = [](const QString& value, const QRegularExpression& line) {
            if (value.isEmpty())
                return true;
            const QStringList lines = value.split(u" | "_qs);
            return lines.size() <= 3 && std::all_of(lines.begin(), lines.end(), [&line](const QString& one) {
                       return line.match(one).hasMatch();
                   });
        };
        const QRegularExpression cpuLine(u"^\\S.* — \\d+%$"_qs);
        const QRegularExpression memoryLine(u"^\\S.* — \\d+(\\.\\d)? (bytes|KB|MB|GB|TB)$"_qs);
        QVERIFY2(state.contains(u"load.top"_qs) && shaped(state.value(u"load.top"_qs), cpuLine),
                 qPrintable(state.value(u"load.top"_qs, u"absent"_qs)));
        QVERIFY2(state.contains(u"load.memoryTop"_qs) && shaped(state.value(u"load.memoryTop"_qs), memoryLine),
                 qPrintable(state.value(u"load.memoryTop"_qs, u"absent"_qs)));
        QVERIFY2(state.value(u"load.memoryTop"_qs) != u"-"_qs, "a sample leaves the memory list unset");
        const QRegularExpression explainedLine(u"^\\S[^:]*: \\S.*[.)]( \\[stop\\])?$"_qs);
        const QString explained = state.value(u"load.explained"_qs, u"absent"_qs);
        QVERIFY2(explained != u"absent"_qs, "no load.explained");
        for (const QString& one : explained.isEmpty() ? QStringList() : explained.split(u" | "_qs))
            QVERIFY2(explainedLine.match(one).hasMatch(), qPrintable(one));
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(LoadPageFlowTest)
#include "LoadPageFlowTest.moc"

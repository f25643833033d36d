// From a press on the keypad to the keys showing its effect: the fake keypad of the helper's
// test build plays a press every PACE ms (a turn of the Focus dial, which moves the highlight),
// the helper reports it, the bridge in this process redraws and writes the frame, and the
// helper converts and uploads it and answers "rendered". Measured from the moment the fake
// hands the report to the helper's read to the "rendered" that follows, over PRESSES presses:
// median and 95th percentile (aims: 50 and 100 ms).
// Peer: the same helper on the same fake keypad, fed the same kind of frames by this process at
// the same pace, from the frame's write to its "rendered": the helper's own share, so that the
// ratio shows what the bridge adds (reading the input, dispatching, drawing six keys, writing).

#include "Tavrin/Display/Keypad/N3Preferences.h"
#include "Tavrin/Display/Keypad/N3Service.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace tavrin;
using Clock = std::chrono::steady_clock;

namespace {

const int presses = qEnvironmentVariableIntValue("PRESSES") > 0 ? qEnvironmentVariableIntValue("PRESSES")
                                                                : bench::sized(1000, 20);
const int paceMs = qEnvironmentVariableIntValue("PACE") > 0 ? qEnvironmentVariableIntValue("PACE") : 120;
// The first presses warm the caches of both sides and are left out.
constexpr int warmUp = 5;

QString helperProgram()
{
    return QStringLiteral(TAVRIN_BUILD_DIR "/tests/keypad-helper/brummholt-n3-test");
}

// The N3 and, for the system, its presses: the Focus dial turned right, paced.
QString writeKeypad(const QString& folder, int count)
{
    QByteArray script = "device /dev/hidraw-n3 5548 1001 ffa0 1 N3-0001\nfeature 4e332076312e322e33\n";
    QByteArray report("ACK\0\0\0\0\0\0\x51\0", 11);
    report.append(QByteArray(501, '\0'));
    for (int i = 0; i < count; ++i)
        script += "input " + report.toHex() + '\n';
    script += "pace " + QByteArray::number(paceMs) + '\n';
    const QString path = folder + QStringLiteral("/keypad-") + QString::number(count);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        bench::fail(QStringLiteral("the keypad script could not be written"));
    return path;
}

// The steady-clock times at which the fake played its reports.
std::vector<Clock::time_point> playedTimes(const QString& trace)
{
    QFile file(trace);
    std::vector<Clock::time_point> times;
    if (!file.open(QIODevice::ReadOnly))
        return times;
    for (const QByteArray& entry : file.readAll().split('\n'))
        if (entry.startsWith("played "))
            times.push_back(Clock::time_point(Clock::duration(entry.mid(7).toLongLong())));
    return times;
}

// For each start, the time to the first answer after it.
std::vector<double> latencies(const std::vector<Clock::time_point>& starts,
                              const std::vector<Clock::time_point>& answers)
{
    std::vector<double> seconds;
    for (std::size_t i = warmUp; i < starts.size(); ++i) {
        const auto answer = std::upper_bound(answers.begin(), answers.end(), starts[i]);
        if (answer == answers.end())
            bench::fail(QStringLiteral("press %1 got no \"rendered\"").arg(i));
        seconds.push_back(std::chrono::duration<double>(*answer - starts[i]).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds;
}

double quantile(const std::vector<double>& sorted, double q)
{
    return sorted[std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())))];
}

std::vector<double> systemRun(const QString& folder)
{
    qputenv("TAVRIN_N3_TEST_HELPER", helperProgram().toLocal8Bit());
    qputenv("TAVRIN_FAKE_KEYPAD", writeKeypad(folder, presses).toLocal8Bit());
    const QString trace = folder + QStringLiteral("/system-trace");
    qputenv("TAVRIN_FAKE_KEYPAD_TRACE", trace.toLocal8Bit());
    N3Preferences prefs;
    prefs.enabled = true;
    prefs.save();
    DecisionLedgerStore ledger(folder + QStringLiteral("/ledger"));
    WibbeltStore store(ledger);
    // Each confirmation a moment of its own, so that every "rendered" is seen.
    qint64 tick = 0;
    store.setClock([&tick] { return QDateTime::fromMSecsSinceEpoch(++tick, QTimeZone::utc()); });
    N3Service service(store);
    service.setFacts([] { return std::optional<N3Facts>(N3Facts()); });
    std::vector<Clock::time_point> rendered;
    std::optional<QDateTime> seen;
    QObject::connect(&service, &N3Service::changed, [&] {
        if (service.lastRendered() != seen) {
            seen = service.lastRendered();
            rendered.push_back(Clock::now());
        }
    });
    service.start();
    // The first frame and one for each press; a press whose frame a later one overtook gives
    // none, so the deadline ends the wait then.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(paceMs) * presses
        + std::chrono::seconds(20);
    QTimer wake; // the wait sleeps until an event: this one comes when the deadline may have passed
    wake.start(100);
    bench::waitUntil([&] {
        if (service.state() != N3Service::connecting && service.state() != N3Service::connected)
            return true;
        return int(rendered.size()) > presses || Clock::now() > deadline;
    });
    if (service.state() != N3Service::connected)
        bench::fail(QStringLiteral("the bridge ended as \"%1\"").arg(service.state()));
    service.stop();
    return latencies(playedTimes(trace), rendered);
}

// Two frames that differ in one key, as a highlight moving between two keys gives them.
QByteArray frameLine(int variant)
{
    QImage image(60, 60, QImage::Format_RGB32);
    QJsonArray images;
    for (int key = 0; key < 6; ++key) {
        image.fill(key == variant % 2 ? QColor(52, 199, 89) : QColor(20, 20, 20));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 80);
        images.append(QString::fromLatin1(jpeg.toBase64()));
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("images"), images}}).toJson(QJsonDocument::Compact) + '\n';
}

std::vector<double> peerRun(const QString& folder)
{
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVRIN_FAKE_KEYPAD"), writeKeypad(folder, 0));
    environment.insert(QStringLiteral("TAVRIN_FAKE_KEYPAD_TRACE"), folder + QStringLiteral("/peer-trace"));
    helper.setProcessEnvironment(environment);
    helper.setStandardErrorFile(QProcess::nullDevice());
    std::vector<Clock::time_point> written;
    std::vector<Clock::time_point> rendered;
    QByteArray output;
    bool connectedSeen = false;
    QObject::connect(&helper, &QProcess::readyReadStandardOutput, [&] {
        output += helper.readAllStandardOutput();
        for (qsizetype end = output.indexOf('\n'); end >= 0; end = output.indexOf('\n')) {
            if (output.left(end).contains("\"rendered\""))
                rendered.push_back(Clock::now());
            connectedSeen = connectedSeen || output.left(end).contains("\"connected\"");
            output.remove(0, end + 1);
        }
    });
    helper.start(helperProgram(), {});
    if (!helper.waitForStarted())
        bench::fail(QStringLiteral("the helper's test build did not start"));
    const QByteArray frames[2] = {frameLine(0), frameLine(1)};
    // Wait for "connected" first, as the bridge does before its first frame.
    bench::waitUntil([&] { return helper.state() != QProcess::Running || connectedSeen; });
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        if (int(written.size()) == presses) {
            pace.stop();
            return;
        }
        written.push_back(Clock::now());
        helper.write(frames[written.size() % 2]);
    });
    pace.start(paceMs);
    bench::waitUntil([&] { return int(rendered.size()) >= presses || helper.state() != QProcess::Running; });
    helper.closeWriteChannel();
    helper.waitForFinished();
    return latencies(written, rendered);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString folder = bench::scratchDir();
    bench::isolateHome(folder);
    if (!QFile::exists(helperProgram()))
        bench::peerMissing(QStringLiteral("the helper's test build is not built (brummholt-n3-test)"));
    bench::header(QStringLiteral("N3 press to \"rendered\": %1 presses %2 ms apart on the fake keypad through the "
                                 "bridge (system) against frames written straight to the helper (peer)")
                      .arg(presses)
                      .arg(paceMs));
    const std::vector<double> system = systemRun(folder);
    const std::vector<double> peer = peerRun(folder);
    bench::report(QStringLiteral("median"), quantile(system, 0.5), quantile(peer, 0.5),
                  QStringLiteral("frame written to the helper"),
                  bench::Aim::reference(QStringLiteral("system under 50 ms")));
    bench::report(QStringLiteral("95th percentile"), quantile(system, 0.95), quantile(peer, 0.95),
                  QStringLiteral("frame written to the helper"),
                  bench::Aim::reference(QStringLiteral("system under 100 ms")));
    return quantile(system, 0.5) < 0.050 && quantile(system, 0.95) < 0.100 ? 0 : 1;
}

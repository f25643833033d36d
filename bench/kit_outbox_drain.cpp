// The kit's outbox queuing and then draining 20 bug reports, each with a 2 MB PNG and a 20 MB
// video, into a send that checks every attachment's bytes, against a queue that keeps every row
// with its attachments inline (Base64) in one record and writes the whole of it on every change,
// as a single-record outbox would. Both run in a child process of their own over the kit's file
// storage in the scratch folder; each child reports the bytes it wrote (write calls, from
// /proc/self/io), its peak memory above what it held at the start (VmHWM) and its seconds. The
// whole-queue peer writes a growing record per change (many gigabytes at full size), so it runs
// at a tenth of the attachment sizes, beside the system at that same tenth; the system also runs
// at full size. Aims: bytes written at most 1.2 × the payload, peak memory under 3 × the largest
// attachment.

#include "QuillonKit/Outbox/Outbox.h"
#include "QuillonKit/Storage/FileStorage.h"
#include "QuillonKit/Storage/KitCredentials.h"
#include "bench/support/BenchSupport.h"
#include "common/Json.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>

using namespace tavrin;
using namespace tavrin::quillon;

namespace {

const int reports = tavrin::bench::sized(20, 3);
const qint64 pictureBytes = tavrin::bench::sized<qint64>(2'000'000, 200'000);
const qint64 videoBytes = tavrin::bench::sized<qint64>(20'000'000, 2'000'000);

// The kit's secrets never come up here.
class NoCredentials final : public KitCredentials {
public:
    std::optional<QByteArray> read(const QString&) override { return std::nullopt; }
    void write(const QString&, const QByteArray&) override { bench::fail(QStringLiteral("a secret was written")); }
    void remove(const QString&) override {}
};

QByteArray generated(qint64 size, quint64 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint64 state = seed * 0x9E3779B97F4A7C15ULL + 1;
    for (qint64 i = 0; i < size; i += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::memcpy(bytes.data() + i, &state, size_t(std::min<qint64>(8, size - i)));
    }
    return bytes;
}

QByteArray digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

qint64 procValue(const QString& file, const QString& key)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        bench::fail(QStringLiteral("cannot read %1").arg(file));
    const QString text = QString::fromLatin1(source.readAll());
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(?m)^%1:\\s*(\\d+)").arg(key)).match(text);
    if (!match.hasMatch())
        bench::fail(QStringLiteral("no %1 in %2").arg(key, file));
    return match.captured(1).toLongLong();
}

struct Report {
    QByteArray body;
    std::vector<OutboxAttachment> attachments;
};

Report makeReport(int n, qint64 scale, QHash<QString, QByteArray>& expected)
{
    Report report;
    report.body = QStringLiteral("{\"title\":\"report %1\",\"description\":\"it broke\"}").arg(n).toUtf8();
    const std::pair<QString, qint64> files[] = {{QStringLiteral("screen-%1.png").arg(n), pictureBytes / scale},
                                                {QStringLiteral("video-%1.mp4").arg(n), videoBytes / scale}};
    for (const auto& [name, size] : files) {
        OutboxAttachment attachment;
        attachment.fileName = name;
        attachment.fileType = name.endsWith(QStringLiteral(".png")) ? QStringLiteral("screenshot")
                                                                    : QStringLiteral("screen_recording");
        attachment.data = generated(size, quint64(n) * 2 + (size == pictureBytes / scale ? 0 : 1));
        expected.insert(name, digest(attachment.data));
        report.attachments.push_back(std::move(attachment));
    }
    return report;
}

// The peer: the whole queue, attachments inline as Base64, in one record rewritten on every change.
class WholeQueue final {
public:
    explicit WholeQueue(std::shared_ptr<QVNStorage> storage) : m_storage(std::move(storage)) {}

    void enqueue(const QByteArray& payload, std::vector<OutboxAttachment> attachments)
    {
        OutboxRow row;
        row.localId = QString::number(m_rows.size());
        row.type = QStringLiteral("bug_report");
        row.payload = payload;
        row.attachments = std::move(attachments);
        m_rows.push_back(std::move(row));
        save();
    }
    int drain(const Outbox::Send& send)
    {
        int sent = 0;
        while (!m_rows.empty()) {
            m_rows.front().state = OutboxRowState::inFlight;
            save();
            send(m_rows.front());
            m_rows.erase(m_rows.begin());
            save();
            ++sent;
        }
        return sent;
    }

private:
    void save()
    {
        QJsonArray queue;
        for (const OutboxRow& row : m_rows) {
            QJsonObject object = row.toStoredJson();
            QJsonArray attachments;
            for (const OutboxAttachment& attachment : *row.attachments) {
                QJsonObject described = attachment.toStoredJson();
                described.insert(QStringLiteral("data"), QString::fromLatin1(attachment.data.toBase64()));
                attachments.append(described);
            }
            object.insert(QStringLiteral("attachments"), attachments);
            queue.append(object);
        }
        m_storage->setData(json::compact(queue), QStringLiteral("outbox"));
    }

    std::shared_ptr<QVNStorage> m_storage;
    std::vector<OutboxRow> m_rows;
};

// One side's run, in this (child) process: prints "bytes peak seconds payload largest".
int runSide(const QString& side, qint64 scale, const QString& folder)
{
    const qint64 startRss = procValue(QStringLiteral("/proc/self/status"), QStringLiteral("VmRSS")) * 1024;
    const qint64 startWritten = procValue(QStringLiteral("/proc/self/io"), QStringLiteral("wchar"));
    auto storage = std::make_shared<FileStorage>(folder, std::make_shared<NoCredentials>());
    QHash<QString, QByteArray> expected;
    int checked = 0;
    const Outbox::Send send = [&](const OutboxRow& row) {
        for (const OutboxAttachment& attachment : *row.attachments) {
            if (digest(attachment.data) != expected.value(attachment.fileName))
                bench::fail(QStringLiteral("%1 arrived changed").arg(attachment.fileName));
            ++checked;
        }
    };
    QElapsedTimer clock;
    clock.start();
    qint64 payload = 0;
    int sent = 0;
    if (side == QStringLiteral("system")) {
        Outbox outbox(storage);
        for (int n = 0; n < reports; ++n) {
            Report report = makeReport(n, scale, expected);
            payload += report.body.size() + (pictureBytes + videoBytes) / scale;
            outbox.enqueue(QStringLiteral("bug_report"), report.body, std::move(report.attachments));
        }
        outbox.drain(send);
        sent = reports - int(outbox.rows().size());
    } else {
        WholeQueue queue(storage);
        for (int n = 0; n < reports; ++n) {
            Report report = makeReport(n, scale, expected);
            payload += report.body.size() + (pictureBytes + videoBytes) / scale;
            queue.enqueue(report.body, std::move(report.attachments));
        }
        sent = queue.drain(send);
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (sent != reports || checked != 2 * reports)
        bench::fail(QStringLiteral("%1: %2 reports and %3 attachments arrived").arg(side).arg(sent).arg(checked));
    const qint64 written = procValue(QStringLiteral("/proc/self/io"), QStringLiteral("wchar")) - startWritten;
    const qint64 peak = procValue(QStringLiteral("/proc/self/status"), QStringLiteral("VmHWM")) * 1024 - startRss;
    std::printf("%lld %lld %.3f %lld %lld\n", static_cast<long long>(written), static_cast<long long>(peak), seconds,
                static_cast<long long>(payload), static_cast<long long>(videoBytes / scale));
    return 0;
}

struct Figures {
    double written = 0; // × the payload
    double peak = 0; // × the largest attachment
    double seconds = 0;
    qint64 payload = 0;
};

Figures measure(const QString& side, qint64 scale, int round)
{
    const QString folder = bench::scratchDir() + QStringLiteral("/%1-%2-%3").arg(side).arg(scale).arg(round);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--side"), side, QString::number(scale), folder});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        bench::fail(
            QStringLiteral("the %1 side failed: %2").arg(side, QString::fromUtf8(child.readAllStandardError())));
    const QStringList values = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
    if (values.size() != 5)
        bench::fail(QStringLiteral("the %1 side said %2").arg(side, values.join(u' ')));
    QDir(folder).removeRecursively();
    Figures figures;
    figures.payload = values[3].toLongLong();
    figures.written = values[0].toDouble() / double(figures.payload);
    figures.peak = values[1].toDouble() / values[4].toDouble();
    figures.seconds = values[2].toDouble();
    return figures;
}

// Best of three: the fewest bytes, the lowest peak, the shortest time.
Figures bestOfThree(const QString& side, qint64 scale)
{
    Figures best{1e300, 1e300, 1e300, 0};
    for (int round = 0; round < bench::sized(3, 1); ++round) {
        const Figures run = measure(side, scale, round);
        best = {std::min(best.written, run.written), std::min(best.peak, run.peak), std::min(best.seconds, run.seconds),
                run.payload};
    }
    return best;
}

void print(const QString& name, const Figures& figures)
{
    std::printf(
        "%-44s written %.3f x payload (%.0f MB payload), peak memory %.2f x largest attachment, %.2f s (loaded)\n",
        qPrintable(name), figures.written, double(figures.payload) / 1e6, figures.peak, figures.seconds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 5 && arguments[1] == QStringLiteral("--side"))
        return runSide(arguments[2], arguments[3].toLongLong(), arguments[4]);
    bench::header(QStringLiteral(
        "kit_outbox_drain: 20 queued bug reports, each with a 2 MB PNG and a 20 MB video, drained into a send that "
        "checks every attachment. The system writes each row and attachment once; the peer keeps the whole queue, "
        "attachments inline as Base64, in one record written whole on every change. Each side runs in a child process "
        "of its own; figures are the best of three. The peer runs at a tenth of the sizes, beside the system at the "
        "same tenth."));
    const Figures system = bestOfThree(QStringLiteral("system"), 1);
    const Figures systemTenth = bestOfThree(QStringLiteral("system"), 10);
    const Figures peerTenth = bestOfThree(QStringLiteral("peer"), 10);
    print(QStringLiteral("system, full size"), system);
    print(QStringLiteral("system, a tenth of the sizes"), systemTenth);
    print(QStringLiteral("peer (whole queue per change), a tenth"), peerTenth);
    bench::report(QStringLiteral("kit_outbox_drain (a tenth of the sizes)"), systemTenth.seconds, peerTenth.seconds,
                  QStringLiteral("whole queue rewritten per change"),
                  bench::Aim::reference(QStringLiteral(
                      "bytes written at most 1.2 x the payload, peak under 3 x the largest attachment")));
    // The quick pass's attachments are small enough that the process's own allocations stand in
    // front of them, so its peak says nothing of the outbox: only the bytes written are held there.
    const bool quick = bench::quickMode();
    const bool met = system.written <= 1.2 && (quick || system.peak < 3.0);
    std::printf("aims at full size: %s%s\n", met ? "met" : "MISSED", quick ? " (quick mode: the peak not judged)" : "");
    return met ? 0 : 1;
}

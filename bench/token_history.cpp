// The day-by-day token history read from scratch out of generated Claude Code transcripts
// (1 GB in 2,000 files by default; TOKEN_BENCH_MB sets the size) against `ccusage daily --json`
// on the same folder, then a second pass after 1 MB was appended. Both sides' daily totals are
// compared; where they differ the benchmark says which counting rule explains it. ccusage is
// installed with npm into a cache folder of the build folder; without npm or the registry the
// benchmark says so and skips.

#include "Tavrin/Usage/TokenHistoryBuilder.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <map>
#include <random>

using namespace tavrin;
using ClaudeTokenHistory::Tally;

namespace {

const int fileCount = tavrin::bench::sized(2000, 50);
const int projectCount = tavrin::bench::sized(40, 5);

// What the generator wrote per day, under the two ways of counting a message written on
// several lines: its last line (this system) or its first line.
struct Truth {
    std::map<QString, Tally> lastLine;
    std::map<QString, Tally> firstLine;
};

// As Claude Code writes it: UTC with milliseconds and "Z".
QString stamp(const QDateTime& at)
{
    return at.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

class Generator final {
public:
    Generator(QDate firstDay, int dayCount) : m_firstDay(firstDay), m_dayCount(dayCount) {}

    // Writes `bytes` in total, one transcript after another; `tag` keeps message ids apart
    // between calls.
    void write(const QString& root, qint64 bytes, const QString& tag, int files, Truth& truth)
    {
        const qint64 perFile = bytes / files;
        for (int n = 0; n < files; ++n) {
            const int project = n % projectCount;
            QString folder = root + QStringLiteral("/-home-dev-proj%1").arg(project);
            if (n % 10 == 9) // sub-agent transcripts lie a level deeper
                folder += QStringLiteral("/session-%1/subagents").arg(n);
            QDir().mkpath(folder);
            appendFile(folder + QStringLiteral("/%1-%2.jsonl").arg(tag).arg(n), perFile, project,
                       tag + QString::number(n), truth);
        }
    }

    // Appends `bytes` of new messages to existing transcripts.
    void append(const QStringList& paths, qint64 bytes, const QString& tag, Truth& truth)
    {
        for (int n = 0; n < paths.size(); ++n)
            appendFile(paths[n], bytes / paths.size(), n % projectCount, tag + QString::number(n), truth);
    }

private:
    QByteArray filler(int length)
    {
        static const QByteArray words = "the store reads what is new and the view shows it again when asked ";
        QByteArray text;
        text.reserve(length);
        while (text.size() < length)
            text += words.mid(int(m_random() % 20), 30);
        return text.left(length);
    }

    void appendFile(const QString& path, qint64 bytes, int project, const QString& prefix, Truth& truth)
    {
        QFile file(path);
        if (!file.open(QIODevice::Append))
            bench::fail(QStringLiteral("cannot write ") + path);
        const QString cwd = QStringLiteral("/home/dev/proj%1").arg(project);
        QDateTime at(m_firstDay.addDays(qint64(m_random() % m_dayCount)), QTime(int(m_random() % 20), 0),
                     QTimeZone::utc());
        QByteArray out;
        for (int message = 0; out.size() < bytes; ++message) {
            at = at.addSecs(5 + qint64(m_random() % 120));
            out += userLine(at, cwd);
            out += messageLines(prefix + u'-' + QString::number(message), at, cwd, truth);
        }
        file.write(out);
    }

    QByteArray userLine(const QDateTime& at, const QString& cwd)
    {
        const QJsonObject line{
            {"type", "user"},
            {"cwd", cwd},
            {"timestamp", stamp(at)},
            {"message",
             QJsonObject{
                 {"role", "user"},
                 {"content",
                  QJsonArray{QJsonObject{{"type", "tool_result"},
                                         {"content", QString::fromLatin1(filler(200 + int(m_random() % 6000)))}}}}}}};
        return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    }

    // One assistant message: one line, or two or three with the same id and request id, as a
    // message of several content blocks is written. Half of the repeats carry the same usage,
    // the other half a growing output count (the last line holds the final one).
    QByteArray messageLines(const QString& id, const QDateTime& at, const QString& cwd, Truth& truth)
    {
        static const char* models[] = {"claude-sonnet-4-5-20250929", "claude-opus-4-1-20250805",
                                       "claude-3-5-haiku-20241022"};
        const int lines = m_random() % 100 < 35 ? 2 + int(m_random() % 2) : 1;
        const bool growing = m_random() % 2 == 0;
        const Tally final{qint64(m_random() % 50), 20 + qint64(m_random() % 2000), qint64(m_random() % 5000),
                          qint64(m_random() % 90000)};
        const QString model = QString::fromLatin1(models[m_random() % 3]);
        const QString day = at.date().toString(Qt::ISODate);
        QByteArray out;
        for (int n = 1; n <= lines; ++n) {
            Tally tally = final;
            if (growing)
                tally.output = final.output * n / lines;
            if (n == 1)
                truth.firstLine[day] += tally;
            const QJsonObject usage{{"input_tokens", tally.input},
                                    {"output_tokens", tally.output},
                                    {"cache_creation_input_tokens", tally.cacheWrite},
                                    {"cache_read_input_tokens", tally.cacheRead},
                                    {"service_tier", "standard"}};
            const QJsonObject line{
                {"parentUuid", "c0ffee00-0000-4000-8000-000000000000"},
                {"isSidechain", false},
                {"type", "assistant"},
                {"cwd", cwd},
                {"sessionId", "5e551011-0000-4000-8000-000000000000"},
                {"version", "2.0.14"},
                {"requestId", QString(QStringLiteral("req_") + id)},
                {"timestamp", stamp(at)},
                {"message",
                 QJsonObject{
                     {"id", QString(QStringLiteral("msg_") + id)},
                     {"type", "message"},
                     {"role", "assistant"},
                     {"model", model},
                     {"content",
                      QJsonArray{QJsonObject{{"type", "text"},
                                             {"text", QString::fromLatin1(filler(300 + int(m_random() % 2500)))}}}},
                     {"usage", usage}}}};
            out += QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
        }
        truth.lastLine[day] += final;
        return out;
    }

    std::mt19937_64 m_random{20261217};
    QDate m_firstDay;
    int m_dayCount;
};

std::map<QString, Tally> dailyTotals(const ClaudeTokenHistory::Rollup& rollup)
{
    std::map<QString, Tally> totals;
    for (const auto& [day, usage] : rollup.days) {
        for (const auto& [folder, tally] : usage.projects)
            totals[day] += tally;
    }
    return totals;
}

std::map<QString, Tally> ccusageTotals(const QByteArray& output)
{
    std::map<QString, Tally> totals;
    const QJsonArray days = QJsonDocument::fromJson(output).object().value("daily").toArray();
    for (const QJsonValue& value : days) {
        const QJsonObject day = value.toObject();
        totals[day.value("date").toString()] += Tally{
            day.value("inputTokens").toInteger(), day.value("outputTokens").toInteger(),
            day.value("cacheCreationTokens").toInteger(), day.value("cacheReadTokens").toInteger()};
    }
    if (totals.empty())
        bench::fail(QStringLiteral("ccusage printed no daily totals: ") + QString::fromUtf8(output.left(300)));
    return totals;
}

QString tallyText(const Tally& tally)
{
    return QStringLiteral("in %1 out %2 cache write %3 cache read %4")
        .arg(tally.input)
        .arg(tally.output)
        .arg(tally.cacheWrite)
        .arg(tally.cacheRead);
}

// Prints the days on which the two sides differ and which counting rule gives ccusage's figure.
void compare(const std::map<QString, Tally>& ours, const std::map<QString, Tally>& theirs, const Truth& truth)
{
    if (ours != truth.lastLine)
        bench::fail(QStringLiteral("the history differs from what the generator wrote (last line of each message)"));
    int differing = 0;
    int byFirstLine = 0;
    int unexplained = 0;
    std::map<QString, Tally> days = ours;
    for (const auto& [day, tally] : theirs)
        days.try_emplace(day);
    for (const auto& [day, tally] : days) {
        const Tally peer = theirs.count(day) ? theirs.at(day) : Tally{};
        if (peer == tally)
            continue;
        ++differing;
        const bool firstLine = truth.firstLine.count(day) && truth.firstLine.at(day) == peer;
        byFirstLine += firstLine ? 1 : 0;
        unexplained += firstLine ? 0 : 1;
        if (differing <= 5 || !firstLine)
            std::printf("  %s: system %s; ccusage %s — %s\n", qPrintable(day), qPrintable(tallyText(tally)),
                        qPrintable(tallyText(peer)),
                        firstLine ? "ccusage keeps the first line of a message written on several lines (same message "
                                    "and request id), this system its last line, which carries the final output count"
                                  : "not explained by the first-or-last-line rule");
    }
    std::printf("daily totals: %zu days, %d the same, %d differ (%d by the first-or-last-line rule, %d unexplained)\n",
                days.size(), int(days.size()) - differing, differing, byFirstLine, unexplained);
    std::fflush(stdout);
}

struct Peer {
    QString program;
    QString version;
};

// ccusage's program, installed with npm into <build>/bench-cache: the latest release when it
// runs here (its native package must be in the registry), else the newest release that runs on
// this machine's Node. Absent when npm cannot install either.
std::optional<Peer> installCcusage()
{
    const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
    if (npm.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        return std::nullopt;
    for (const QString& version : {QStringLiteral("latest"), QStringLiteral("18.0.11")}) {
        const QString prefix = QStringLiteral(TAVRIN_BUILD_DIR "/bench-cache/ccusage-") + version;
        const QString program = prefix + QStringLiteral("/node_modules/.bin/ccusage");
        if (!QFile::exists(program)) {
            QProcess install;
            install.setProcessChannelMode(QProcess::MergedChannels);
            install.start(npm, {"install", "--no-audit", "--no-fund", "--prefix", prefix, "ccusage@" + version});
            if (!install.waitForFinished(300000) || install.exitCode() != 0) {
                std::printf("npm install ccusage@%s failed: %s\n", qPrintable(version),
                            install.readAll().right(400).constData());
                continue;
            }
        }
        QProcess probe;
        probe.start(program, {QStringLiteral("--version")});
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return Peer{program, QString::fromUtf8(probe.readAllStandardOutput()).trimmed()};
        std::printf("ccusage@%s does not run here: %s\n", qPrintable(version),
                    probe.readAllStandardError().left(200).constData());
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = qEnvironmentVariableIsSet("TOKEN_BENCH_MB")
        ? qEnvironmentVariableIntValue("TOKEN_BENCH_MB")
        : bench::sized<qint64>(1024, 8);
    bench::header(QStringLiteral("Token history of %1 MB of generated transcripts in %2 files, read from scratch (this "
                                 "system: the day-by-day "
                                 "history with its offsets, saved every 200 files) against `ccusage daily --json "
                                 "--offline` on the same folder "
                                 "(Node, prices left out). Then 1 MB is appended to 20 transcripts and the history "
                                 "reads again, only what is new (best of three such rounds).")
                      .arg(megabytes)
                      .arg(fileCount));
    const auto ccusage = installCcusage();
    if (!ccusage) {
        bench::peerMissing(QStringLiteral("ccusage could not be installed with npm (no npm, no node or no registry)"));
    }
    std::printf("peer: ccusage %s\n", qPrintable(ccusage->version));
    const QString scratch = bench::scratchDir();
    bench::isolateHome(scratch);
    const QString root = scratch + QStringLiteral("/.claude/projects");
    const QString historyFile = scratch + QStringLiteral("/claude-token-days.json");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDate yearStart(now.date().year(), 1, 1);
    const int dayCount = std::max<qint64>(1, yearStart.daysTo(now.date()));

    Truth truth;
    Generator generator(yearStart, dayCount);
    generator.write(root, megabytes * 1024 * 1024, QStringLiteral("s"), fileCount, truth);

    ClaudeTokenHistory::Rollup first;
    const double system = bench::timeBest(1, [&] {
        QFile::remove(historyFile);
        ClaudeTokenHistory::Builder builder(root, historyFile);
        first = builder.update(now, QTimeZone::utc());
    });
    // Node's start and ccusage's loading, over a folder with no transcripts, are taken off.
    const QString empty = scratch + QStringLiteral("/empty");
    QDir().mkpath(empty + QStringLiteral("/.claude/projects"));
    const QString ccusageDaily = QStringLiteral(
        "cd '%1' && TZ=UTC CLAUDE_CONFIG_DIR='%2/.claude' '%3' daily --json --offline");
    QByteArray peerOutput;
    const double peer = bench::timeShellWork(1, ccusageDaily.arg(scratch, scratch, ccusage->program),
                                             ccusageDaily.arg(empty, empty, ccusage->program), &peerOutput);
    bench::report(QStringLiteral("first pass"), system, peer,
                  QStringLiteral("ccusage daily --json, Node's start and its loading taken off"),
                  bench::Aim::ratioAtMost(0.2));
    compare(dailyTotals(first), ccusageTotals(peerOutput), truth);

    // The running application keeps one builder; a fresh start loads the saved file first.
    ClaudeTokenHistory::Builder running(root, historyFile);
    running.update(now, QTimeZone::utc());
    QStringList appended;
    const int every = fileCount / 20; // every hundredth transcript at the full size: directly in its project folder
    for (int n = 0; n < 20; ++n)
        appended << root + QStringLiteral("/-home-dev-proj%1/s-%2.jsonl").arg(n * every % projectCount).arg(n * every);
    // Best of three rounds, each with 1 MB of its own.
    ClaudeTokenHistory::Rollup second;
    double again = 0;
    for (int round = 0; round < bench::sized(3, 1); ++round) {
        generator.append(appended, 1024 * 1024, QStringLiteral("a%1-").arg(round), truth);
        const double taken = bench::timeBest(1, [&] { second = running.update(now, QTimeZone::utc()); });
        again = round == 0 ? taken : std::min(again, taken);
    }
    // No peer reads only what is new: the figure is against this system's own first pass.
    bench::report(QStringLiteral("second pass after appending 1 MB"), again, system,
                  QStringLiteral("no peer: this system's own first pass"), bench::Aim::ratioAtMost(0.01));
    if (dailyTotals(second) != truth.lastLine)
        bench::fail(QStringLiteral("the second pass differs from what the generator wrote"));
    std::printf("second pass: daily totals match what the generator wrote\n");
    const double idle = bench::timeBest(3, [&] { running.update(now, QTimeZone::utc()); });
    std::printf("a pass with nothing new (the walk over %d transcripts, nothing read or written): %.4f s\n", fileCount,
                idle);
    return 0;
}

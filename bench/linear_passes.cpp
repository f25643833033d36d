// Readers whose time must grow with their input and no faster, on the inputs that would make a
// backtracking or whole-file reader slow:
// - the log tail: the last lines of a sparse log of 6 GiB, with tail(1) on the same file beside it
//   (both seek to the end: no ratio);
// - the mail text of HTML full of openers that never close (50,000 against 5,000), and the lenient
//   JSON repair of an answer cut off in an escape-rich string (200,000 pieces against 20,000):
//   no outside program does either, so the figure is the time per character at ten times the
//   length over that at the shorter length (linear: about 1).
// Each result is checked before it is timed.

#include "MailKit/HtmlText.h"
#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/Scan/LogTail.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <functional>

using namespace tavrin;

namespace {

void logTail()
{
    const QString path = bench::scratchDir() + QStringLiteral("/wibbelt.log");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(6) << 30) || !file.seek(file.size()))
        bench::fail(QStringLiteral("cannot make the sparse log"));
    QByteArray tail = "\n";
    for (int i = 0; i < 60; ++i)
        tail += "2026-12-17 18:00:00 INFO scan line " + QByteArray::number(i).rightJustified(6, '0') + '\n';
    file.write(tail);
    file.close();

    const QStringList lines = LogTail::read(path);
    if (lines.isEmpty() || lines.last() != QStringLiteral("2026-12-17 18:00:00 INFO scan line 000059"))
        bench::fail(QStringLiteral("the log tail did not end with the last line"));
    QByteArray peerOutput;
    const double peer = bench::timeShell(5, QStringLiteral("tail -n 49 '%1'").arg(path), &peerOutput);
    if (!peerOutput.endsWith("scan line 000059\n"))
        bench::fail(QStringLiteral("tail did not end with the last line"));
    const double system = bench::timeBest(5, [&] { LogTail::read(path); });
    // Both only seek to the end; tail's whole run is mostly its start, so no ratio is made of it.
    std::printf("log tail of a 6 GiB sparse log: %.3f ms (for reference: under 10 ms; tail -n 49, its start included: "
                "%.3f ms)\n",
                system * 1e3, peer * 1e3);
    std::fflush(stdout);
}

// Seconds per character of `work` on `input`, best of 5.
double perCharacter(const QString& input, const std::function<void(const QString&)>& work)
{
    return bench::timeBest(5, [&] { work(input); }) / double(input.size());
}

void growth(const char* name, const QString& piece, const QString& head,
            const std::function<bool(const QString&)>& check, const std::function<void(const QString&)>& work,
            int shortCount)
{
    const QString shortInput = head + piece.repeated(shortCount);
    const QString longInput = head + piece.repeated(shortCount * 10);
    if (!check(shortInput) || !check(longInput))
        bench::fail(QStringLiteral("%1: wrong result").arg(QString::fromUtf8(name)));
    const double shortTime = perCharacter(shortInput, work);
    const double longTime = perCharacter(longInput, work);
    std::printf(
        "%s: %.2f ns a character at %lld characters, %.2f ns at %lld, ratio %.2f (for reference: below 3, linear)\n",
        name, shortTime * 1e9, qlonglong(shortInput.size()), longTime * 1e9, qlonglong(longInput.size()),
        longTime / shortTime);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The repair logs a warning per answer; keep the log out of the user's folders.
    qputenv("XDG_STATE_HOME", bench::scratchDir().toUtf8());
    bench::header(QStringLiteral(
        "linear_passes: the log tail of a sparse 6 GiB log beside tail(1); the mail text of unclosed HTML openers "
        "and the repair of a cut-off escape-rich answer, each at ten times the length (no peer: the time per "
        "character must stay flat)"));
    logTail();
    for (const QString& opener : {QStringLiteral("<script "), QStringLiteral("<a href='https://x "),
                                  QStringLiteral("<br "), QStringLiteral("< ")}) {
        const QByteArray name = "mail text of '" + opener.toUtf8() + "' × n";
        growth(
            name.constData(), opener, QString(),
            [](const QString& html) { return !mail::htmlOhneTags(html).isEmpty(); },
            [](const QString& html) { mail::htmlOhneTags(html); }, bench::sized(5'000, 500));
    }
    growth(
        "repair of a cut-off escape-rich answer", QStringLiteral("ab\\\"c "),
        QStringLiteral("{\"overall_gem_score\": 10, \"vision\": \""),
        [](const QString& answer) {
            const auto report = JSONRepair::decodeReport(answer);
            return report && report->overallGemScore == std::optional<qint64>(10);
        },
        [](const QString& answer) { JSONRepair::decodeReport(answer); }, bench::sized(20'000, 2'000));
    return 0;
}

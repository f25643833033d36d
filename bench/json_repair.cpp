// Lenient repair of model answers at 1 KB, 100 KB and 2 MB: time per answer and per KB.
// The repair is meant to stay linear, so the per-KB times should stay close across sizes.
// There is no outside program doing the same repair, so no peer is measured: the figure to
// watch is the ratio of the per-KB time at 2 MB to that at 1 KB (aim: below 3).

#include "Tavrin/AI/JSONRepair.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>

#include <cstdio>

using namespace tavrin;

namespace {

// A typical answer: prose, a fenced report whose scores come as text and whose strings hold
// raw line breaks, and closing prose. Grows by adding threads until it reaches `bytes`.
QString answerOf(qsizetype bytes)
{
    const QString head = QStringLiteral(
        "Sure — here is the re-entry report for the project.\n\n```json\n{\n"
        "  \"overall_gem_score\": \"72\", \"recency\": 40, \"progress\": \"55\", \"impact\": 61,\n"
        "  \"effort_to_complete\": 30, \"ai_note\": \"Close to a first release\",\n"
        "  \"vision\": \"A calm cockpit\nfor many projects\",\n"
        "  \"last_state\": [{\"msg\": \"wip: importer\", \"meta\": \"2 days ago\", \"wip\": \"TRUE\"}],\n"
        "  \"threads\": [\n");
    const QString thread = QStringLiteral(
        "    {\"icon\": \"🔥\", \"c\": \"#ff453a\", \"t\": \"Finish the importer {step}\",\n"
        "     \"s\": \"Sources/Import/Importer.swift — line one\nline two of the note\"},\n");
    const QString tail = QStringLiteral(
        "    {\"icon\": \"✅\", \"c\": \"#30d158\", \"t\": \"Ship\", \"s\": \"README\"}\n  ],\n"
        "  \"dimensions\": [{\"k\": \"tests\", \"l\": \"Tests & Stability\", \"v\": \"20\", \"g\": \"no suite\"}]\n"
        "}\n```\nLet me know if you want the deep dive.");
    QString answer = head;
    while ((answer + tail).toUtf8().size() < bytes)
        answer += thread;
    return answer + tail;
}

struct Figures {
    double secondsPerAnswer;
    double secondsPerKB;
};

Figures measure(const QString& answer, bool expectThreads)
{
    const auto check = JSONRepair::decodeReport(answer);
    // The rescue finds the score (sent as text) and the vision; threads only in a whole object.
    if (!check || !check->overallGemScore || !check->vision || (expectThreads && !check->threads))
        bench::fail(QStringLiteral("the repair did not read the benchmark answer"));
    const double kb = answer.toUtf8().size() / 1024.0;
    const int iterations = std::max(1, int(bench::sized(200.0, 2.0) / kb));
    const double seconds = bench::timeBest(5,
                                           [&] {
                                               for (int i = 0; i < iterations; ++i)
                                                   JSONRepair::decodeReport(answer);
                                           })
        / iterations;
    return {seconds, seconds / kb};
}

void run(const char* shape, bool cutOff)
{
    const qsizetype sizes[] = {1024, 100 * 1024, 2 * 1024 * 1024};
    const char* names[] = {"1 KB", "100 KB", "2 MB"};
    Figures figures[3];
    for (int i = 0; i < 3; ++i) {
        QString answer = answerOf(sizes[i]);
        if (cutOff)
            answer.truncate(answer.size() * 9 / 10); // no object closes: the scalar rescue reads it
        figures[i] = measure(answer, !cutOff);
    }
    std::printf("%s\n", shape);
    std::printf("  %-7s %14s %14s\n", "size", "per answer", "per KB");
    for (int i = 0; i < 3; ++i)
        std::printf("  %-7s %11.3f ms %11.2f µs\n", names[i], figures[i].secondsPerAnswer * 1e3,
                    figures[i].secondsPerKB * 1e6);
    std::printf("  per-KB ratio 2 MB / 1 KB: %.2f (for reference: below 3, linear)\n",
                figures[2].secondsPerKB / figures[0].secondsPerKB);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The rescue logs a warning per answer; keep the log out of the user's folders.
    qputenv("XDG_STATE_HOME", bench::scratchDir().toUtf8());
    bench::header(QStringLiteral(
        "json_repair: lenient repair of model answers of 1 KB, 100 KB and 2 MB, best of 5 each. No peer: no outside "
        "program does the same repair, so the figure is how the time per KB grows with the size"));
    run("JSON repair, fenced report in prose (balanced-object path)", false);
    run("JSON repair, cut-off report (scalar rescue path)", true);
    return 0;
}

#include "Tavrin/Doorman/Feierabend.h"

#include "Tavrin/ReadModel/NameOrder.h"
#include "Tavrin/Records/GitFacts.h"
#include "common/Concurrently.h"
#include "common/GitRequest.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"

#include <algorithm>

namespace tavrin::Feierabend {

namespace {

constexpr std::chrono::seconds gitStatusTimeout{20};

// Absent when git answered with a failure; throws LaunchError when it could not run.
std::optional<qint64> uncommittedOf(const QString& path)
{
    ProcessRequest request = GitRequest::make(path, {QStringLiteral("status"), QStringLiteral("--porcelain")});
    request.timeout = gitStatusTimeout;
    const ProcessResult result = ProcessRunner::run(request);
    if (!result.succeeded())
        return std::nullopt;
    return uncommittedCount(result.output);
}

} // namespace

std::vector<Candidate> touchedToday(const std::vector<Candidate>& candidates, const QSet<QString>& runningIn,
                                    const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime startOfDay = now.toTimeZone(zone).date().startOfDay(zone);
    const auto today = [&](const std::optional<QDateTime>& date) { return date && *date >= startOfDay; };
    std::vector<Candidate> kept;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(kept), [&](const Candidate& c) {
        return runningIn.contains(c.path) || today(c.lastCommit) || today(c.lastClaude);
    });
    return kept;
}

qint64 uncommittedCount(const QString& porcelain)
{
    qint64 count = 0;
    for (const QString& line : porcelain.split(u'\n', Qt::SkipEmptyParts)) {
        // Lines of blanks and tabs only say nothing; the kept lines stay untrimmed.
        if (std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' ' || c == u'\t'; }))
            continue;
        // Two status columns and a blank, then the path; the record file at the root is ours.
        if (line.mid(3) != QStringLiteral(".wibbelt"))
            ++count;
    }
    return count;
}

Entry check(const Candidate& candidate, qint64 servers)
{
    std::optional<qint64> uncommitted;
    GitFacts::LocalTraces traces;
    try {
        runConcurrently({[&] { uncommitted = uncommittedOf(candidate.path); },
                         [&] { traces = GitFacts::localTraces(candidate.path); }});
    } catch (const LaunchError& error) {
        // No count of a git that could not run: the state is unknown, and why is said.
        return Entry{candidate.id,
                     candidate.name,
                     candidate.path,
                     {},
                     {},
                     {},
                     servers,
                     GitRequest::couldNotRun(candidate.path, error)};
    }
    return Entry{candidate.id, candidate.name, candidate.path, uncommitted, traces.unpushed, traces.stashes, servers};
}

Report report(const std::vector<Candidate>& candidates, const QHash<QString, qint64>& servers, const QDateTime& now,
              std::stop_token stop, const Check& checkOne)
{
    // At most `parallelChecks` checks at once; once stopped, the checks not yet begun are left out.
    std::vector<std::function<std::optional<Entry>()>> checks;
    for (const Candidate& candidate : candidates)
        checks.push_back([&]() -> std::optional<Entry> {
            if (stop.stop_requested())
                return std::nullopt;
            return checkOne(candidate, servers.value(candidate.path, 0));
        });
    std::vector<Entry> entries;
    for (std::optional<Entry>& entry : concurrently(std::move(checks), parallelChecks))
        if (entry)
            entries.push_back(std::move(*entry));

    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.isOpen() != b.isOpen())
            return a.isOpen();
        return nameOrder::before(a.name, b.name);
    });
    return Report{now, std::move(entries)};
}

} // namespace tavrin::Feierabend

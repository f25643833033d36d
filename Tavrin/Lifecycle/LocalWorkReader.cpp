/*
 * Reads a folder's counts from GitFacts::localTraces and a git status run into one
 * LocalWorkReading. Complete counts fill its work, a git that could not be launched fills the
 * reason instead, and an incomplete answer leaves both empty.
 */
#include "Tavrin/Lifecycle/LocalWorkReader.h"

#include "Tavrin/Records/GitFacts.h"
#include "common/GitRequest.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"

namespace tavrin::LocalWorkReader {

namespace {

constexpr std::chrono::seconds statusTimeout{20};

} // namespace

qint64 changedEntries(const QString& porcelain)
{
    qint64 count = 0;
    for (const QString& line : porcelain.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.endsWith(QLatin1String(" .wibbelt")))
            ++count;
    return count;
}

LocalWorkReading read(const QString& folder)
{
    GitFacts::LocalTraces traces;
    ProcessResult status;
    try {
        traces = GitFacts::localTraces(folder);
        ProcessRequest request = GitRequest::make(folder, {QStringLiteral("status"), QStringLiteral("--porcelain")});
        request.timeout = statusTimeout;
        status = ProcessRunner::run(request);
    } catch (const LaunchError& error) {
        return {std::nullopt, GitRequest::couldNotRun(folder, error)};
    }
    // Git could be launched here, so the reason stays empty although there are no counts.
    if (!status.succeeded() || !traces.unpushed || !traces.stashes || !traces.secrets)
        return {};
    return {
        SteeringEngine::LocalWork{changedEntries(status.output), *traces.unpushed, *traces.stashes, *traces.secrets},
        {}};
}

} // namespace tavrin::LocalWorkReader

/*
 * Gathers what exists only in a project folder by joining the counts of GitFacts::localTraces with
 * a git status run. The read yields either all four counts or nothing, so an unknown count never
 * passes for zero, and the summary turns the counts into phrases for display.
 */
#include "Tavrin/Lifecycle/LocalWork.h"

#include "Tavrin/Lifecycle/CountedText.h"
#include "Tavrin/Records/GitFacts.h"
#include "common/GitRequest.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"

namespace tavrin {
namespace {

constexpr std::chrono::seconds statusTimeout{20};

} // namespace

QStringList LocalWork::summary() const
{
    QStringList texts;
    if (unpushed >= 1)
        texts << countedText(unpushed, QStringLiteral("unpushed commit"), QStringLiteral("unpushed commits"));
    if (uncommitted >= 1)
        texts << countedText(uncommitted, QStringLiteral("changed file"), QStringLiteral("changed files"));
    if (stashes >= 1)
        texts << countedText(stashes, QStringLiteral("stash"), QStringLiteral("stashes"));
    if (secretFiles >= 1)
        texts << countedText(secretFiles, QStringLiteral("local secret or database file"),
                             QStringLiteral("local secret or database files"));
    return texts;
}

qint64 LocalWork::changedEntries(const QString& porcelain)
{
    qint64 count = 0;
    for (const QString& line : porcelain.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.endsWith(QLatin1String(" .wibbelt")))
            ++count;
    return count;
}

std::optional<LocalWork> LocalWork::read(const QString& folder)
{
    const GitFacts::LocalTraces traces = GitFacts::localTraces(folder);
    ProcessRequest request = GitRequest::make(folder, {QStringLiteral("status"), QStringLiteral("--porcelain")});
    request.timeout = statusTimeout;
    ProcessResult status;
    try {
        status = ProcessRunner::run(request);
    } catch (const LaunchError&) {
        return std::nullopt;
    }
    // The dereferences below rely on this check having ruled out an absent count.
    if (!status.succeeded() || !traces.unpushed || !traces.stashes || !traces.secrets)
        return std::nullopt;
    // The values are positional and must follow the order uncommitted, unpushed, stashes,
    // secretFiles; all four fields are qint64, so a swap would compile unnoticed.
    return LocalWork{changedEntries(status.output), *traces.unpushed, *traces.stashes, *traces.secrets};
}

} // namespace tavrin

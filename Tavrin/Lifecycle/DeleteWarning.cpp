/*
 * Words the delete confirmation from facts gathered beforehand and records what that wording
 * promises. One chain of cases decides what is said about the GitHub repository; the git, trace
 * and Docker lines follow whichever case was taken. The fields remoteSlug, removesDocker and
 * volumes are set next to the text they belong to, and DeleteRun::plan acts on them, so a change
 * to a sentence and a change to its field belong together.
 */
#include "Tavrin/Lifecycle/DeleteWarning.h"

#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "common/Text.h"

#include <algorithm>

namespace tavrin {
namespace {

// "Careful: … — this is lost with the fork." when a count is unknown or above 0.
std::optional<QString> riskLine(const OwnFork& fork)
{
    // An absent count is itself reported as a risk, and a known 0 adds nothing. With 2 commits
    // ahead and an unknown pull request count, the line carries both parts, joined by a dot.
    QStringList risks;
    if (!fork.ahead)
        risks << QStringLiteral("could not check whether your fork has commits that ") + fork.upstream
                + QStringLiteral(" lacks");
    else if (*fork.ahead >= 1)
        risks << text::counted(*fork.ahead, QStringLiteral("commit"), QStringLiteral("commits"))
                + QStringLiteral(" on your fork’s main branch that ") + fork.upstream
                + QStringLiteral(" does not have");
    if (!fork.openPRs)
        risks << QStringLiteral("could not check for open pull requests");
    else if (*fork.openPRs >= 1)
        risks << text::counted(*fork.openPRs, QStringLiteral("open pull request"), QStringLiteral("open pull requests"))
                + QStringLiteral(" from this fork");
    if (risks.isEmpty())
        return std::nullopt;
    return QStringLiteral("Careful: ") + risks.join(QStringLiteral(" · "))
        + QStringLiteral(" — this is lost with the fork.");
}

// The first match wins: own commits, then open pull requests, then a plain title when both counts
// are known to be 0. With 2 commits and 3 pull requests the title names the commits; with 0
// commits and an unknown pull request count it says the fork is unchecked.
QString forkButton(const OwnFork& fork)
{
    if (fork.ahead && *fork.ahead >= 1)
        return QStringLiteral("Delete — Fork with ")
            + text::counted(*fork.ahead, QStringLiteral("Own Commit"), QStringLiteral("Own Commits"));
    if (fork.openPRs && *fork.openPRs >= 1)
        return QStringLiteral("Delete — Fork with ")
            + text::counted(*fork.openPRs, QStringLiteral("Open PR"), QStringLiteral("Open PRs"));
    if (fork.ahead && fork.openPRs)
        return QStringLiteral("Delete Permanently");
    return QStringLiteral("Delete — Fork Unchecked");
}

// The Docker references the delete may act on: none for someone else's project that is not
// the user's confirmed fork, so its containers and volumes are never offered for removal.
std::vector<DockerRefs> dockerRefs(const std::vector<CloudTrace>& traces, bool mayAct)
{
    std::vector<DockerRefs> refs;
    if (!mayAct)
        return refs;
    for (const CloudTrace& trace : traces)
        if (trace.docker)
            refs.push_back(*trace.docker);
    return refs;
}

} // namespace

DeleteWarning DeleteWarning::of(const Input& input)
{
    DeleteWarning warning;
    // "Permanently" only where something goes for good whatever is ticked: the folder itself
    // goes to the Trash.
    warning.message = QStringLiteral("Delete “") + input.projectName + QStringLiteral("”?");
    warning.deleteButton = QStringLiteral("Delete Permanently");
    // Set only for a confirmed own fork. An answer of notOwn leaves it empty and matches no lookup
    // case below, so the steering row decides the wording.
    const std::optional<OwnFork> fork = input.lookup && input.lookup->kind == ForkLookup::Kind::own ? input.lookup->fork
                                                                                                    : std::nullopt;
    QStringList& lines = warning.lines;
    if (fork) {
        lines << QStringLiteral("The folder goes to the Trash (recoverable).")
              << QStringLiteral("Fork in your account: ") + fork->slug
                + QStringLiteral(" — with the box below ticked it gets deleted on GitHub for good, not "
                                 "recoverable. The original ")
                + fork->upstream + QStringLiteral(" stays untouched.");
        if (const auto risk = riskLine(*fork))
            lines << *risk;
        warning.deleteButton = forkButton(*fork);
        warning.forkCheckbox = QStringLiteral("Also delete the GitHub fork ") + fork->slug;
    } else if (input.lookup && input.lookup->kind == ForkLookup::Kind::unknown) {
        lines << QStringLiteral("The folder goes to the Trash. Whether the GitHub repo is your fork could not be "
                                "checked just now (offline?) — it stays.");
    } else if (input.notYours) {
        lines << QStringLiteral("The folder goes to the Trash. The GitHub repo stays — it is not yours (")
                + (input.isFork ? QStringLiteral("Fork") : QStringLiteral("Not yours / forked")) + QStringLiteral(").");
    } else if (input.ownerUnknown && input.slug) {
        lines << QStringLiteral("The folder goes to the Trash. The GitHub repo stays — whose it is is not known until "
                                "Tavrin knows your GitHub name (Settings › GitHub).");
    } else if (input.slug) {
        lines << QStringLiteral("The folder goes to the Trash, then the GitHub repo gets deleted — this cannot be "
                                "undone.");
        // The one case that sets remoteSlug, and so the one where a repository goes without a box
        // to tick. Setting it in another case would delete what the text says stays.
        warning.remoteSlug = input.slug;
        warning.message = QStringLiteral("Delete “") + input.projectName + QStringLiteral("” permanently?");
    } else {
        // Without a GitHub repository nothing is deleted on GitHub, so the alert must not say so.
        lines << QStringLiteral("The folder goes to the Trash (recoverable).");
    }
    // A fork's slug already stands in its own lines above.
    if (!fork)
        lines << (input.slug ? QStringLiteral("GitHub: ") + *input.slug
                             : QStringLiteral("No GitHub remote — only the folder."));
    if (input.git && input.git->hasUncommittedChanges)
        lines << QStringLiteral("Careful: %1 uncommitted changes — afterwards they are only in the Trash.")
                     .arg(input.git->uncommittedFilesCount.value_or(0));
    if (const auto localOnly = input.git ? input.git->localOnlySummary() : std::nullopt)
        lines << QStringLiteral("Careful, local only — afterwards only in the Trash, on no remote: ") + *localOnly
                + QLatin1Char('.');
    // At most four traces get a line of their own: six give four lines and one for the other 2.
    lines << CloudTraceScanner::dialogLines(input.traces, 4);
    // A permission, not a finding: it can be true when no trace has Docker references. It also
    // filters the references on the next line.
    warning.removesDocker = fork || !input.notYours;
    const std::vector<DockerRefs> refs = dockerRefs(input.traces, warning.removesDocker);
    // One reference with containers is enough for the sentence; references that hold volumes alone
    // do not trigger it.
    if (std::any_of(refs.begin(), refs.end(), [](const DockerRefs& ref) { return !ref.containers.isEmpty(); }))
        lines << QStringLiteral("The Docker containers are removed too.");
    lines << QStringLiteral("The name is on the clipboard — type it or paste it (⌘V).");
    // Volumes of several references end up in one list, and those that may not be removed are left
    // out, so the box never names them.
    for (const DockerRefs& ref : refs)
        if (ref.volumesRemovable)
            warning.volumes << ref.volumes;
    // Counts the traces of someone else's project too, although its Docker leftovers are not
    // offered for removal.
    warning.clearUpFirst = !input.traces.empty();
    return warning;
}

bool DeleteWarning::nameConfirmed(const QString& typed, const QString& name)
{
    // Both sides are brought to composed form: an é typed as one character equals e plus a
    // combining accent, while “shop” does not confirm “Shop”.
    return !name.isEmpty()
        && typed.normalized(QString::NormalizationForm_C) == name.normalized(QString::NormalizationForm_C);
}

} // namespace tavrin

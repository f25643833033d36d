/*
 * Puts a project aside in stages: the local folder moves first, and gh touches the GitHub
 * repository only once that move has succeeded. Failures come back as texts or flags, and the
 * remote step appends its line to the list that is joined into the outcome's message. A failed
 * remote step still gives a successful outcome, because the folder has already moved; the third
 * value carries the remote result. Deleting puts one more stage in front, which checks gh's rights
 * and reads the last commit while the folder is still in place.
 */
#include "Tavrin/Lifecycle/ProjectLifecycle.h"

#include "Tavrin/Lifecycle/GhCommand.h"
#include "Tavrin/Lifecycle/LifecycleLog.h"
#include "common/GitRequest.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/StatusText.h"
#include "common/TrashInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace tavrin::ProjectLifecycle {
namespace {

using namespace std::chrono_literals;

// Changes to a repository through gh get the longest limit, the sign-in check a shorter one and
// the local git call the shortest.
constexpr auto changeTimeout = 60s;
constexpr auto authTimeout = 15s;
constexpr auto gitTimeout = 10s;
constexpr qsizetype archiveDetailCharacters = 80;
constexpr qsizetype deleteDetailCharacters = 200;

const QString separator = QStringLiteral(" · ");

// Absent both without a URL and when repoSlug finds no repository in it; callers then skip the
// GitHub step altogether.
std::optional<QString> githubSlug(const std::optional<QString>& githubUrl)
{
    return githubUrl ? RepoOwnership::repoSlug(*githubUrl) : std::nullopt;
}

// Archives the repository of `slug` after the folder moved; appends the step's text.
std::optional<bool> archiveRemote(const std::optional<QString>& slug, QStringList& texts)
{
    // The result has three states: absent when there is no repository to archive, false when gh is
    // missing or fails, true when it succeeded. The absent case adds no text, so a purely local
    // project reports its folder step alone.
    if (!slug)
        return std::nullopt;
    const auto gh = GhCommand::ghPath();
    if (!gh) {
        texts << statusText::failure(QStringLiteral("gh CLI not found — GitHub repo not archived"));
        return false;
    }
    const auto result = GhCommand::run(
        *gh, {QStringLiteral("repo"), QStringLiteral("archive"), *slug, QStringLiteral("--yes")}, changeTimeout);
    if (result && result->succeeded()) {
        texts << QStringLiteral("GitHub repo ") + *slug + QStringLiteral(" archived");
        return true;
    }
    texts << statusText::failure(QStringLiteral("GitHub archiving failed: ")
                                 + GhCommand::failureDetail(result, archiveDetailCharacters));
    return false;
}

// A plain rename that never replaces what already lies at the target (rename(2) would replace
// an empty folder there).
std::optional<QString> moveFolder(const QString& from, const QString& to)
{
    // exists() follows symbolic links and is false for a dangling one, so isSymLink() is asked as
    // well and such a link also counts as taken.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return QString::fromStdString(std::make_error_code(std::errc::file_exists).message());
    std::error_code error;
    // The overload with an error code reports failure without throwing. A rename does not copy, so
    // a target on another file system ends as an error text with the folder still in its place.
    std::filesystem::rename(std::filesystem::path(from.toStdString()), std::filesystem::path(to.toStdString()), error);
    if (error)
        return QString::fromStdString(error.message());
    return std::nullopt;
}

// The folder to the freedesktop Trash; the error text on failure.
std::optional<QString> moveToTrash(const QString& projectPath)
{
    QFile folder(projectPath);
    if (!QFileInfo::exists(projectPath))
        return QStringLiteral("No such file or directory");
    if (const Result<void> moved = TrashInfo::moveToTrash(folder); !moved)
        return moved.error();
    return std::nullopt;
}

// The result is only written to the log, so failure gives a placeholder and does not stop the
// deletion: "?" when git ran but failed or printed nothing, as in a repository without commits,
// and "unknown: " with the reason when git could not be started. It must run before the folder
// moves, since git works in projectPath.
QString lastLocalCommit(const QString& projectPath)
{
    try {
        ProcessRequest request = GitRequest::make(
            projectPath, {QStringLiteral("rev-parse"), QStringLiteral("--short=12"), QStringLiteral("HEAD")});
        request.timeout = gitTimeout;
        const ProcessResult result = ProcessRunner::run(request);
        const QString commit = result.output.trimmed();
        return result.succeeded() && !commit.isEmpty() ? commit : QStringLiteral("?");
    } catch (const LaunchError& error) {
        return QStringLiteral("unknown: ") + GitRequest::couldNotRun(projectPath, error);
    }
}

std::optional<bool> deleteRemote(const QString& slug, const QString& projectPath, const QString& commit,
                                 QStringList& texts)
{
    // The folder is already in the Trash by now, so each failure text says that the repository
    // still exists.
    const auto gh = GhCommand::ghPath();
    if (!gh) {
        texts << QStringLiteral("GitHub repo ") + slug + QStringLiteral(" still exists: gh CLI not found");
        return false;
    }
    const auto result = GhCommand::run(
        *gh, {QStringLiteral("repo"), QStringLiteral("delete"), slug, QStringLiteral("--yes")}, changeTimeout);
    if (result && result->succeeded()) {
        texts << QStringLiteral("GitHub repo ") + slug + QStringLiteral(" deleted");
        // Once the repository is gone, this line is what ties its slug to the last local commit
        // and the folder's former path.
        qCInfo(lcLifecycle).noquote() << QStringLiteral("remote deleted: ") + slug
                + QStringLiteral(" · last local commit ") + commit + separator + projectPath;
        return true;
    }
    QString detail = GhCommand::failureDetail(result, deleteDetailCharacters);
    // A refusal over rights can have two causes, a missing role in the organisation or a login
    // without the delete scope, so the hint names both along with the command that fixes the
    // second.
    if (detail.contains(QLatin1String("403")) || detail.contains(QLatin1String("admin rights")))
        detail += QStringLiteral(
                      " — do you lack admin rights in the org, or does your gh login lack the delete right (")
            + refreshCommand() + QStringLiteral(")?");
    texts << statusText::failure(QStringLiteral("GitHub repo ") + slug + QStringLiteral(" still exists: ") + detail);
    return false;
}

} // namespace

QString refreshCommand()
{
    return QStringLiteral("gh auth refresh -h ") + RepoOwnership::githubHost() + QStringLiteral(" -s delete_repo");
}

LifecycleOutcome archive(const QString& projectPath, const QString& projectName,
                         const std::optional<QString>& githubUrl, const QDate& today)
{
    // projectPath must not end in a slash: absolutePath() would then return the project folder
    // itself instead of its parent, and the target would lie inside the folder being moved.
    const QString archiveFolder = QFileInfo(projectPath).absolutePath() + QStringLiteral("/_Archive");
    // The result is not checked here; if the folder could not be created, the rename below fails
    // and its error reaches the user.
    QDir().mkpath(archiveFolder);
    QString target = archiveFolder + QLatin1Char('/') + projectName;
    // With "demo" taken, an archive on 5 March 2024 goes to "demo-20240305". If that name is taken
    // too, moveFolder refuses and nothing moves.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        target += QLatin1Char('-') + today.toString(QStringLiteral("yyyyMMdd"));
    if (const auto error = moveFolder(projectPath, target))
        return {false, QStringLiteral("Moving failed: ") + *error, std::nullopt};
    QStringList texts{QStringLiteral("Folder → ") + target};
    const std::optional<bool> remoteDone = archiveRemote(githubSlug(githubUrl), texts);
    return {true, texts.join(separator), remoteDone};
}

LifecycleOutcome trash(const QString& projectPath, const std::optional<QString>& githubUrl)
{
    if (const auto error = moveToTrash(projectPath))
        return {false, QStringLiteral("Moving to the Trash failed: ") + *error, std::nullopt};
    QStringList texts{QStringLiteral("Folder in the Trash")};
    // From here the outcome stays successful whatever gh does; a failure shows in the text and in
    // remoteDone.
    const std::optional<bool> remoteDone = archiveRemote(githubSlug(githubUrl), texts);
    return {true, texts.join(separator), remoteDone};
}

LifecycleOutcome deleteProject(const QString& projectPath, const std::optional<QString>& githubUrl)
{
    // The slug decides the whole path: without one, neither gh nor git is consulted and only the
    // folder goes to the Trash.
    const auto slug = githubSlug(githubUrl);
    QString commit;
    if (slug) {
        // This has to come before any change, as the message promises that nothing was deleted.
        if (const auto blocker = githubDeleteBlocker())
            return {false, QStringLiteral("Nothing deleted: ") + *blocker, std::nullopt};
        commit = lastLocalCommit(projectPath);
    }
    // The step that can be undone goes first. If it fails, the repository on GitHub is still
    // untouched.
    if (const auto error = moveToTrash(projectPath))
        return {false, QStringLiteral("Moving to the Trash failed: ") + *error, std::nullopt};
    QStringList texts{QStringLiteral("Folder in the Trash")};
    if (!slug)
        return {true, texts.first(), std::nullopt};
    const std::optional<bool> remoteDone = deleteRemote(*slug, projectPath, commit, texts);
    return {true, texts.join(separator), remoteDone};
}

// Checks in order that gh is found, that it is signed in to the host, and that its scopes allow
// deletion, and returns the first obstacle. A status without a scopes line does not block, because
// hasDeleteScope is then absent and not false; the deletion itself then shows whether gh has the
// right.
std::optional<QString> githubDeleteBlocker()
{
    const auto gh = GhCommand::ghPath();
    if (!gh)
        return QStringLiteral("gh CLI not found (brew install gh)");
    // gh 2.23 has no --active; with one account per host the status of the host is the same.
    const auto result = GhCommand::run(
        *gh, {QStringLiteral("auth"), QStringLiteral("status"), QStringLiteral("-h"), RepoOwnership::githubHost()},
        authTimeout);
    if (!result || !result->succeeded())
        return QStringLiteral("gh is not signed in — run once in Terminal: gh auth login");
    // gh 2.23 prints the status on standard error, later versions on standard output.
    if (hasDeleteScope(result->output + result->errorOutput) == false)
        return QStringLiteral("your gh login lacks the right to delete repos — run once in Terminal: ")
            + refreshCommand();
    return std::nullopt;
}

std::optional<bool> hasDeleteScope(const QString& authStatus)
{
    // Stays absent until a scopes line appears. After that one granting line is enough: a line
    // with only "repo" gives false, and a later one with "delete_repo" turns it into true for
    // good.
    std::optional<bool> granted;
    for (const QString& line : authStatus.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.contains(QLatin1String("Token scopes")))
            continue;
        granted = granted.value_or(false) || line.contains(QLatin1String("delete_repo"));
    }
    return granted;
}

} // namespace tavrin::ProjectLifecycle

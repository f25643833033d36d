#include "Tavrin/Lifecycle/ProjectLifecycle.h"

#include "Tavrin/Lifecycle/GhCommand.h"
#include "Tavrin/Lifecycle/LifecycleLog.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace tavrin::ProjectLifecycle {
namespace {

using namespace std::chrono_literals;

constexpr auto changeTimeout = 60s;
constexpr auto authTimeout = 15s;
constexpr auto gitTimeout = 10s;
constexpr qsizetype archiveDetailCharacters = 80;
constexpr qsizetype deleteDetailCharacters = 200;

const QString separator = QStringLiteral(" · ");

// The path of a slug: exactly two non-empty pieces.
std::optional<QString> slugFromPath(const QString& path)
{
    const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    return pieces.join(QLatin1Char('/'));
}

bool isGithubHost(const QString& host)
{
    return host.compare(githubHost(), Qt::CaseInsensitive) == 0;
}

// "[user@]host:path", the form of ssh remotes without a scheme.
std::optional<QString> scpLikeSlug(const QString& address)
{
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    QString host = address.left(colon);
    if (host.contains(QLatin1Char('/')))
        return std::nullopt;
    host = host.mid(host.lastIndexOf(QLatin1Char('@')) + 1);
    if (!isGithubHost(host))
        return std::nullopt;
    return slugFromPath(address.mid(colon + 1));
}

std::optional<QString> githubSlug(const std::optional<QString>& githubUrl)
{
    return githubUrl ? repoSlug(*githubUrl) : std::nullopt;
}

// Archives the repository of `slug` after the folder moved; appends the step's text.
std::optional<bool> archiveRemote(const std::optional<QString>& slug, QStringList& texts)
{
    if (!slug)
        return std::nullopt;
    const auto gh = GhCommand::ghPath();
    if (!gh) {
        texts << QStringLiteral("⚠️ gh CLI not found — GitHub repo not archived");
        return false;
    }
    const auto result = GhCommand::run(
        *gh, {QStringLiteral("repo"), QStringLiteral("archive"), *slug, QStringLiteral("--yes")}, changeTimeout);
    if (result && result->succeeded()) {
        texts << QStringLiteral("GitHub repo ") + *slug + QStringLiteral(" archived");
        return true;
    }
    texts << QStringLiteral("⚠️ GitHub archiving failed: ")
            + GhCommand::failureDetail(result, archiveDetailCharacters);
    return false;
}

// The folder to the freedesktop Trash; the error text on failure.
std::optional<QString> moveToTrash(const QString& projectPath)
{
    QFile folder(projectPath);
    if (!QFileInfo::exists(projectPath))
        return QStringLiteral("No such file or directory");
    if (folder.moveToTrash())
        return std::nullopt;
    return folder.errorString().isEmpty() ? QStringLiteral("the Trash refused the folder") : folder.errorString();
}

// A plain rename that never replaces what already lies at the target (rename(2) would replace
// an empty folder there).
std::optional<QString> moveFolder(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return QString::fromStdString(std::make_error_code(std::errc::file_exists).message());
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdString()), std::filesystem::path(to.toStdString()), error);
    if (error)
        return QString::fromStdString(error.message());
    return std::nullopt;
}

QString lastLocalCommit(const QString& projectPath)
{
    const auto git = ToolLocator::find(QStringLiteral("git"));
    if (!git)
        return QStringLiteral("?");
    try {
        const ProcessResult result = ProcessRunner::run(
            {.program = *git,
             .arguments = {QStringLiteral("rev-parse"), QStringLiteral("--short=12"), QStringLiteral("HEAD")},
             .folder = projectPath,
             .timeout = gitTimeout,
             .gated = true});
        const QString commit = result.output.trimmed();
        return result.succeeded() && !commit.isEmpty() ? commit : QStringLiteral("?");
    } catch (const LaunchError&) {
        return QStringLiteral("?");
    }
}

std::optional<bool> deleteRemote(const QString& slug, const QString& projectPath, const QString& commit,
                                 QStringList& texts)
{
    const auto gh = GhCommand::ghPath();
    if (!gh) {
        texts << QStringLiteral("GitHub repo ") + slug + QStringLiteral(" still exists: gh CLI not found");
        return false;
    }
    const auto result = GhCommand::run(
        *gh, {QStringLiteral("repo"), QStringLiteral("delete"), slug, QStringLiteral("--yes")}, changeTimeout);
    if (result && result->succeeded()) {
        texts << QStringLiteral("GitHub repo ") + slug + QStringLiteral(" deleted");
        qCInfo(lcLifecycle).noquote() << QStringLiteral("remote deleted: ") + slug
                + QStringLiteral(" · last local commit ") + commit + separator + projectPath;
        return true;
    }
    QString detail = GhCommand::failureDetail(result, deleteDetailCharacters);
    if (detail.contains(QLatin1String("403")) || detail.contains(QLatin1String("admin rights")))
        detail += QStringLiteral(
                      " — do you lack admin rights in the org, or does your gh login lack the delete right (")
            + refreshCommand() + QStringLiteral(")?");
    texts << QStringLiteral("⚠️ GitHub repo ") + slug + QStringLiteral(" still exists: ") + detail;
    return false;
}

} // namespace

QString githubHost()
{
    return QStringLiteral("github.com");
}

QString refreshCommand()
{
    return QStringLiteral("gh auth refresh -h ") + githubHost() + QStringLiteral(" -s delete_repo");
}

std::optional<QString> repoSlug(const QString& remoteUrl)
{
    QString address = remoteUrl.trimmed();
    if (address.endsWith(QLatin1String(".git")))
        address.chop(4);
    if (address.contains(QLatin1String("://"))) {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || !isGithubHost(url.host()))
            return std::nullopt;
        return slugFromPath(url.path());
    }
    if (address.startsWith(githubHost() + QLatin1Char('/'), Qt::CaseInsensitive))
        return slugFromPath(address.mid(githubHost().size()));
    return scpLikeSlug(address);
}

std::optional<QString> remoteOwner(const QString& remoteUrl)
{
    const auto slug = repoSlug(remoteUrl);
    if (!slug)
        return std::nullopt;
    return slug->section(QLatin1Char('/'), 0, 0);
}

RepoOrigin classify(const std::optional<QString>& owner, const QString& username, const QStringList& orgs)
{
    if (!owner)
        return RepoOrigin::local;
    const QString lowered = owner->toLower();
    if (!username.isEmpty() && username.toLower() == lowered)
        return RepoOrigin::ownPersonal;
    for (const QString& org : orgs)
        if (org.toLower() == lowered)
            return RepoOrigin::ownOrg;
    return RepoOrigin::foreign;
}

LifecycleOutcome archive(const QString& projectPath, const QString& projectName,
                         const std::optional<QString>& githubUrl, const QDate& today)
{
    const QString archiveFolder = QFileInfo(projectPath).absolutePath() + QStringLiteral("/_Archive");
    QDir().mkpath(archiveFolder);
    QString target = archiveFolder + QLatin1Char('/') + projectName;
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
    const std::optional<bool> remoteDone = archiveRemote(githubSlug(githubUrl), texts);
    return {true, texts.join(separator), remoteDone};
}

LifecycleOutcome deleteProject(const QString& projectPath, const std::optional<QString>& githubUrl)
{
    const auto slug = githubSlug(githubUrl);
    QString commit;
    if (slug) {
        if (const auto blocker = githubDeleteBlocker())
            return {false, QStringLiteral("Nothing deleted: ") + *blocker, std::nullopt};
        commit = lastLocalCommit(projectPath);
    }
    if (const auto error = moveToTrash(projectPath))
        return {false, QStringLiteral("Moving to the Trash failed: ") + *error, std::nullopt};
    QStringList texts{QStringLiteral("Folder in the Trash")};
    if (!slug)
        return {true, texts.first(), std::nullopt};
    const std::optional<bool> remoteDone = deleteRemote(*slug, projectPath, commit, texts);
    return {true, texts.join(separator), remoteDone};
}

std::optional<QString> githubDeleteBlocker()
{
    const auto gh = GhCommand::ghPath();
    if (!gh)
        return QStringLiteral("gh CLI not found (brew install gh)");
    // gh 2.23 has no --active; with one account per host the status of the host is the same.
    const auto result = GhCommand::run(
        *gh, {QStringLiteral("auth"), QStringLiteral("status"), QStringLiteral("-h"), githubHost()}, authTimeout);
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
    std::optional<bool> granted;
    for (const QString& line : authStatus.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.contains(QLatin1String("Token scopes")))
            continue;
        granted = granted.value_or(false) || line.contains(QLatin1String("delete_repo"));
    }
    return granted;
}

} // namespace tavrin::ProjectLifecycle

/*
 * Runs git in a project folder and turns its text output into a GitSummary. analyzeGit checks that
 * git is available, then calls analyzed, which tests for a repository and, only if there is one,
 * puts the remaining questions side by side. Each job writes its own variable, and the results are
 * joined afterwards. The parsing functions work on text alone and start no process. Two failures
 * are kept apart: a git that ran without a usable answer leaves a fact at its default, while one
 * that could not run throws LaunchError, which analyzeGit turns into a ScanError.
 */
#include "Tavrin/Records/GitFacts.h"

#include "Tavrin/Records/ScanError.h"
#include "common/Concurrently.h"
#include "common/Dates.h"
#include "common/GitRequest.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"

#include <QRegularExpression>

#include <cmath>

namespace tavrin::GitFacts {

namespace {

const QString recordFileName = QStringLiteral(".wibbelt");
constexpr std::chrono::seconds traceTimeout{20};

ProcessResult runGit(const QString& folder, const QStringList& arguments,
                     std::chrono::seconds timeout = GitRequest::timeout)
{
    ProcessRequest request = GitRequest::make(folder, arguments);
    request.timeout = timeout;
    return ProcessRunner::run(request);
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Lines of a trace query that exited with 0, blank ones left out; absent otherwise. A git that
// could not run throws (LaunchError): that is no answer of git's.
std::optional<QStringList> traceLines(const QString& folder, const QStringList& arguments)
{
    const auto result = runGit(folder, arguments, traceTimeout);
    // Success without output gives an empty list, which counts as 0, whereas failure gives no list
    // and so no count: none and unknown stay distinct.
    if (!result.succeeded())
        return std::nullopt;
    static const QRegularExpression visible(QStringLiteral("[^ \\t]"));
    QStringList lines;
    for (const QString& line : result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.contains(visible))
            lines << line;
    return lines;
}

std::optional<qint64> lineCount(const std::optional<QStringList>& lines)
{
    return lines ? std::optional<qint64>(lines->size()) : std::nullopt;
}

std::optional<qint64> firstLineNumber(const std::optional<QStringList>& lines)
{
    if (!lines || lines->isEmpty())
        return std::nullopt;
    static const QRegularExpression blanks(QStringLiteral("^[ \\t]+|[ \\t]+$"));
    return parseInteger(QString(lines->first()).remove(blanks));
}

// Tokens are commonly put into https remotes as user info; they must not reach the record.
QString withoutCredentials(const QString& address)
{
    // Matches only if no slash comes before the @, so an @ in the path is left alone. The ssh form
    // does not start with http and passes unchanged.
    static const QRegularExpression userInfo(QStringLiteral("^(https?://)[^/@]*@"),
                                             QRegularExpression::CaseInsensitiveOption);
    return QString(address).replace(userInfo, QStringLiteral("\\1"));
}

QString withoutGitSuffix(const QString& address)
{
    return address.endsWith(QLatin1String(".git")) ? address.chopped(4) : address;
}

} // namespace

QString gitOutput(const QString& folder, const QStringList& arguments)
{
    // The exit code is dropped here; callers recognise a failed question by its empty or
    // unparsable text.
    return runGit(folder, arguments).output;
}

bool isGitRepo(const QString& folder)
{
    // rev-parse names the git folder on success and writes its errors to standard error, so empty
    // output means no repository. A folder inside a repository counts too, since git searches
    // upwards.
    return !gitOutput(folder, {QStringLiteral("rev-parse"), QStringLiteral("--git-dir")}).trimmed().isEmpty();
}

namespace {
GitSummary analyzed(const QString& folder, const std::function<void()>& besideTest);
} // namespace

GitSummary analyzeGit(const QString& folder, const std::function<void()>& besideTest)
{
    // Checked before any question, so that a missing git is reported as such and not as one that
    // could not run.
    if (!GitRequest::available())
        throw ScanError::gitNotAvailable();
    try {
        return analyzed(folder, besideTest);
    } catch (const LaunchError& error) {
        throw ScanError::gitCouldNotRun(GitRequest::couldNotRun(folder, error));
    }
}

namespace {

GitSummary analyzed(const QString& folder, const std::function<void()>& besideTest)
{
    GitSummary summary;
    bool repository = false;
    const QStringList statusQuestion{QStringLiteral("status"), QStringLiteral("--porcelain")};
    // The status is the one question the launcher first reads more for (the submodules it
    // enters): read beside the test, so that the status starts with the others.
    std::vector<std::function<void()>> first{[&] { repository = isGitRepo(folder); },
                                             [&] { GitRequest::readAhead(folder, statusQuestion); }};
    if (besideTest)
        first.push_back(besideTest);
    runConcurrently(std::move(first));
    // The summary keeps its defaults, and none of the further questions is asked.
    if (!repository)
        return summary;
    summary.isRepo = true;

    // The questions are independent of each other: asked side by side, each job filling its
    // own facts.
    LastCommit last;
    // Kept whole and not as text, because parseStatus also needs to know whether the command
    // succeeded.
    std::optional<ProcessResult> status;
    LocalTraces traces;
    runConcurrently({
        [&] {
            last = parseLastCommit(gitOutput(
                folder, {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%ct|%s|%an")}));
        },
        [&] {
            summary.totalCommits = parseInteger(
                gitOutput(folder, {QStringLiteral("rev-list"), QStringLiteral("--count"), QStringLiteral("HEAD")})
                    .trimmed());
        },
        [&] { status = runGit(folder, statusQuestion); },
        [&] {
            // On a detached HEAD git answers with the word HEAD, which is then stored as the
            // branch.
            summary.currentBranch = nonEmpty(
                gitOutput(folder, {QStringLiteral("rev-parse"), QStringLiteral("--abbrev-ref"), QStringLiteral("HEAD")})
                    .trimmed());
        },
        [&] {
            summary.githubUrl = githubWebUrl(
                gitOutput(folder, {QStringLiteral("remote"), QStringLiteral("get-url"), QStringLiteral("origin")}));
        },
        [&] { traces = localTraces(folder); },
    });

    summary.lastCommitDate = last.date;
    summary.lastCommitMessage = last.message;
    summary.lastCommitAuthor = last.author;
    if (summary.lastCommitDate)
        summary.staleDays = staleDays(*summary.lastCommitDate, dates::now());
    const StatusCount counted = parseStatus(status ? &*status : nullptr);
    summary.hasUncommittedChanges = counted.hasUncommittedChanges;
    summary.uncommittedFilesCount = counted.uncommittedFilesCount;
    summary.unpushedCommits = traces.unpushed;
    summary.stashCount = traces.stashes;
    summary.localSecretFiles = traces.secrets;
    return summary;
}

} // namespace

LocalTraces localTraces(const QString& folder)
{
    // Three independent git questions, asked side by side.
    const std::vector<std::optional<qint64>> counts = concurrently<std::optional<qint64>>({
        [&] {
            // Counts commits reachable from HEAD or a local branch but from no remote-tracking
            // branch; HEAD is named for commits made while detached. Nothing is fetched, so the
            // last known remote state decides, and without remotes every commit counts.
            return firstLineNumber(
                traceLines(folder,
                           {QStringLiteral("rev-list"), QStringLiteral("--count"), QStringLiteral("HEAD"),
                            QStringLiteral("--branches"), QStringLiteral("--not"), QStringLiteral("--remotes")}));
        },
        [&] {
            return lineCount(traceLines(folder, {QStringLiteral("stash"), QStringLiteral("list")}));
        },
        [&] { return lineCount(traceLines(folder, secretFileQuery())); },
    });
    LocalTraces traces;
    // The indexes follow the order of the jobs above; moving a job means moving its index too.
    traces.unpushed = counts[0];
    traces.stashes = counts[1];
    traces.secrets = counts[2];
    return traces;
}

LastCommit parseLastCommit(const QString& output)
{
    // Expects seconds, subject and author: "86400|Fix typo|Ann" gives one day after the epoch,
    // "Fix typo" and "Ann". With a single bar the author stays absent; with none, only the date is
    // tried.
    const QString line = output.trimmed();
    LastCommit last;
    if (line.isEmpty())
        return last;
    // Only the first two bars split: a subject may hold more of them.
    const qsizetype first = line.indexOf(QLatin1Char('|'));
    const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char('|'), first + 1);
    const QString seconds = first < 0 ? line : line.left(first);
    bool ok = false;
    const double value = seconds.toDouble(&ok);
    if (ok && std::isfinite(value) && value > 0)
        last.date = dates::toIso8601(QDateTime::fromMSecsSinceEpoch(qint64(value * 1000), Qt::UTC));
    if (first >= 0)
        last.message = second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1);
    if (second >= 0)
        last.author = line.mid(second + 1);
    return last;
}

std::optional<qint64> parseInteger(const QString& text)
{
    // The pattern refuses what toLongLong would pass over, such as a leading blank.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // 9223372036854775808, one past the largest qint64, matches the pattern but fails the
    // conversion and gives no value.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<qint64> staleDays(const QString& lastCommitDate, const QDateTime& now)
{
    const auto date = dates::parseIso8601(lastCommitDate);
    if (!date)
        return std::nullopt;
    const QDateTime from = date->toLocalTime();
    const QDateTime to = now.toLocalTime();
    // daysTo compares dates alone. From the 1st at 18:00 to the 3rd at 09:00 it gives 2, and the
    // earlier time of day lowers that to 1. A commit dated in the future is corrected towards zero
    // in the same way, so -2 can become -1.
    qint64 days = from.date().daysTo(to.date());
    // Whole days only: a day counts once its time of day has been reached again.
    if (days > 0 && to.time() < from.time())
        --days;
    else if (days < 0 && to.time() > from.time())
        ++days;
    return days;
}

StatusCount parseStatus(const ProcessResult* result)
{
    StatusCount count;
    if (!result)
        return count;
    qint64 counted = 0;
    // trimmed also cuts a leading blank from the first line's state letters; this changes nothing,
    // as only line ends are compared and lines counted.
    for (const QString& line : result->output.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The record file itself is never an uncommitted change (quoted form included).
        if (line.endsWith(recordFileName) || line.endsWith(recordFileName + QLatin1Char('"')))
            continue;
        ++counted;
    }
    count.hasUncommittedChanges = counted > 0;
    // Output of a failed command may be incomplete, so no number is given, though lines that did
    // arrive still set the flag.
    if (result->succeeded())
        count.uncommittedFilesCount = counted;
    return count;
}

std::optional<QString> githubWebUrl(const QString& remoteOutput)
{
    static const QString sshPrefix = QStringLiteral("git@github.com:");
    static const QString webPrefix = QStringLiteral("https://github.com/");
    // Credentials go first, since an address with user info would not match webPrefix below.
    const QString address = withoutCredentials(remoteOutput.trimmed());
    if (address.isEmpty())
        return std::nullopt;
    if (address.startsWith(sshPrefix))
        return webPrefix + withoutGitSuffix(address.mid(sshPrefix.size()));
    if (address.startsWith(webPrefix))
        return withoutGitSuffix(address);
    return address;
}

QStringList secretFileQuery()
{
    static const char* const includes[] = {".env*",
                                           "*.pem",
                                           "*.key",
                                           "*.p12",
                                           "*.jks",
                                           "*.keystore",
                                           "*.mobileprovision",
                                           "id_rsa*",
                                           "id_ed25519*",
                                           "key.properties",
                                           "credentials.json",
                                           "google-services.json",
                                           "GoogleService-Info.plist",
                                           "*.sqlite",
                                           "*.sqlite3",
                                           "*.db"};
    static const char* const excludedFolders[] = {"node_modules", ".venv",       "venv",   "Pods",
                                                  ".build",       "DerivedData", "target", "vendor"};
    // Asks for untracked files covered by the standard ignore rules; the closing -- keeps the
    // patterns from being read as options.
    QStringList arguments{QStringLiteral("ls-files"), QStringLiteral("--others"), QStringLiteral("--ignored"),
                          QStringLiteral("--exclude-standard"), QStringLiteral("--")};
    for (const char* pattern : includes)
        arguments << QStringLiteral(":(glob)**/") + QLatin1String(pattern);
    for (const char* folder : excludedFolders)
        arguments << QStringLiteral(":(exclude,glob)**/") + QLatin1String(folder) + QStringLiteral("/**");
    return arguments;
}

} // namespace tavrin::GitFacts

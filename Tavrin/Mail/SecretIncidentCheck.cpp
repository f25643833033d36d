/*
 * Turns a mail's text into report lines by asking git about each commit the text names.
 * checkText() passes the text to parse() and each incident to check(), which finds a folder
 * holding the commit, lists the commit's files, looks for key blocks and has keyLine() judge each
 * reported hit. The steps build on each other, so check() returns at the first one that cannot go
 * on, and such an early return reports looksLikeTestData as false. Nothing is kept between calls
 * except the compiled patterns.
 */
#include "Tavrin/Mail/SecretIncidentCheck.h"

#include "common/GitRequest.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace tavrin::SecretIncidentCheck {

namespace {

constexpr int maxIncidents = 5;
constexpr qsizetype maxFiles = 300;
// Each reported hit costs one git grep, so this also bounds those runs per incident.
constexpr int maxHits = 5;
// Counts UTF-16 units of the decoded text, not bytes, because git() applies it with QString::left.
constexpr qsizetype maxOutput = 4'194'304;

// In "acme/ shop-api (commit 1a2b3c4)" this captures "shop-api" and "1a2b3c4"; the owner before
// the slash must be there but is not captured. The \s* parts let the reference run across a line
// break.
const QRegularExpression& reference()
{
    static const QRegularExpression pattern(
        QStringLiteral("[A-Za-z0-9_.-]+/\\s*([A-Za-z0-9_.-]+)\\s*\\(commit ([0-9a-f]{7,40})\\)"));
    return pattern;
}

// The word must be bounded by a slash, dot, underscore, hyphen or an end of the path:
// "src/test_keys/a.pem" matches, "src/latest/a.pem" does not.
const QRegularExpression& testish()
{
    // The folder names that test suites and their data live in, across the common languages' layouts.
    static const QRegularExpression pattern(
        QStringLiteral("(^|[/._-])(tests?|specs?|fixtures?|mocks?|examples?|samples?|__tests__|testdata)([/._-]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Keeps three outcomes apart: ok, a failure text when git could not be launched, and neither of
// them when git ran without success or another exception was caught.
struct GitRun {
    bool ok = false;
    QString output;
    // "git could not run in … (why)": no answer of git's, and said as such.
    std::optional<QString> failure;
    // git ended on its own with status 1 (a grep that found nothing).
    bool endedWithOne = false;
};

// One git run in the folder through the git launcher, names given back unquoted.
GitRun git(const QStringList& arguments, const QString& folder)
{
    try {
        // With core.quotePath on, git prints non-ASCII names escaped and in quotes, and such a
        // name would not work as the path of a later git show.
        ProcessRequest request = GitRequest::make(folder, arguments,
                                                  {{QStringLiteral("core.quotePath"), QStringLiteral("false")}});
        request.timeout = std::chrono::seconds(20);
        request.decoding = ProcessRequest::Decoding::lenient;
        const ProcessResult result = ProcessRunner::run(request);
        // Status 1 counts as an answer only when the run was not killed, timed out or cut, since
        // those say nothing about matches.
        const bool one = result.exitCode == 1 && !result.signal && !result.timedOut && !result.outputCut;
        return {result.succeeded(), result.output.left(maxOutput), std::nullopt, one};
    } catch (const LaunchError& error) {
        return {false, {}, GitRequest::couldNotRun(folder, error)};
    } catch (const std::exception&) {
        return {};
    }
}

QStringList linesOf(const QString& output)
{
    // The line break that ends git's output would otherwise add an empty name at the end.
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The line of one key file, and whether it leaves the keys looking like test data. Where git
// could not tell which other files name it, the key is unknown: neither test data nor named by
// nothing else.
std::pair<QString, bool> keyLine(const QString& path, const QString& commit, const QString& repository)
{
    // Drops only the last extension, so "config/server.key.pem" is searched for as "server.key"
    // and a mention without ".pem" still counts.
    const QString stem = QFileInfo(path).completeBaseName();
    const bool testNamed = testish().match(path).hasMatch();
    QString line = path + QStringLiteral(": ")
        + (testNamed ? QStringLiteral("named like test data") : QStringLiteral("not named like test data"));
    // -F takes the stem literally, so its dots match only dots, and -e keeps a stem that starts
    // with a hyphen from being read as an option. Naming the commit searches its tree, not the
    // working copy.
    const GitRun grep = git({QStringLiteral("grep"), QStringLiteral("-l"), QStringLiteral("-F"), QStringLiteral("-e"),
                             stem, commit, QStringLiteral("--")},
                            repository);
    if (!grep.ok && !grep.endedWithOne)
        return {line + QStringLiteral("; what else names it is unknown: ")
                    + grep.failure.value_or(QStringLiteral("git grep did not answer")) + QLatin1Char('.'),
                false};
    QStringList references;
    for (QString reference : linesOf(grep.output)) {
        // When it searches a commit, git grep prints "1a2b3c4:src/a.cpp"; the prefix has to go
        // before the name can be compared with path.
        if (reference.startsWith(commit + QLatin1Char(':')))
            reference = reference.mid(commit.size() + 1);
        // A key file that contains its own name is not counted as a user of itself.
        if (reference != path)
            references << reference;
    }
    QStringList others;
    for (const QString& reference : references)
        if (!testish().match(reference).hasMatch())
            others << reference;
    // One reference outside test paths is enough for this branch; at most three of them are named.
    if (!others.isEmpty())
        line += QStringLiteral(", also used by ") + others.mid(0, 3).join(QStringLiteral(", ")) + QLatin1Char('.');
    else if (!references.isEmpty())
        line += QStringLiteral(", only tests use it (") + QString::number(references.size()) + QStringLiteral(").");
    else
        line += QStringLiteral(", nothing else names it.");
    // Both signs must agree: "tests/server.pem" that "src/main.cpp" also names gives false.
    return {line, testNamed && others.isEmpty()};
}

} // namespace

QList<SecretIncident> parse(const QString& text)
{
    QList<SecretIncident> incidents;
    // Without this word the text yields no incident, even if it holds a commit reference.
    if (!text.contains(QStringLiteral("incident"), Qt::CaseInsensitive))
        return incidents;
    static const QRegularExpression breaks(QStringLiteral("\\R"));
    QStringList lines = text.split(breaks);
    for (QString& line : lines)
        line = line.trimmed();
    QString kind;
    // Looks for the first line with both words and takes the next line that is neither empty nor
    // starts with a bracket. After "1 incident detected", "" and "[image]", the line "RSA Private
    // Key" becomes the kind.
    for (qsizetype i = 0; i < lines.size() && kind.isEmpty(); ++i) {
        if (!lines[i].contains(QStringLiteral("incident"), Qt::CaseInsensitive)
            || !lines[i].contains(QStringLiteral("detected"), Qt::CaseInsensitive))
            continue;
        for (qsizetype j = i + 1; j < lines.size(); ++j)
            if (!lines[j].isEmpty() && !lines[j].startsWith(QLatin1Char('['))) {
                kind = lines[j];
                break;
            }
        // Only the first such heading is tried; when nothing usable follows it, the kind stays
        // empty.
        break;
    }
    QSet<QString> commits;
    // Runs over the whole text rather than the split lines, so a reference broken across two lines
    // is still found.
    QRegularExpressionMatchIterator matches = reference().globalMatch(text);
    while (matches.hasNext() && incidents.size() < maxIncidents) {
        const QRegularExpressionMatch match = matches.next();
        // A repeated commit is skipped without using up one of the maxIncidents places.
        if (commits.contains(match.captured(2)))
            continue;
        commits.insert(match.captured(2));
        incidents.append({match.captured(1), match.captured(2), kind});
    }
    return incidents;
}

SecretFinding check(const SecretIncident& incident, const std::vector<Folder>& folders)
{
    std::optional<QString> repository;
    std::optional<QString> failure;
    bool candidate = false;
    // Several folders can bear the repository's name, so the search goes on until one of them
    // holds the commit.
    for (const Folder& folder : folders) {
        if (folder.name.compare(incident.repo, Qt::CaseInsensitive) != 0)
            continue;
        candidate = true;
        // cat-file -e prints nothing and answers by its exit status; the ^{commit} suffix makes
        // the hash of a file or tree fail.
        const GitRun found = git(
            {QStringLiteral("cat-file"), QStringLiteral("-e"), incident.commit + QStringLiteral("^{commit}")},
            folder.path);
        if (found.ok) {
            repository = folder.path;
            break;
        }
        // Keeps the first failure; it is reported only if no other folder has the commit.
        failure = failure ? failure : found.failure;
    }
    // Not found where git could not look is not "not there".
    if (!repository && failure)
        return {{*failure}, false};
    if (!candidate)
        return {
            {incident.repo + QStringLiteral(" is not among your projects on this computer, so nothing was checked.")},
            false};
    if (!repository)
        return {{QStringLiteral("Commit ") + incident.commit + QStringLiteral(" is not in ") + incident.repo
                 + QStringLiteral(" on this computer yet.")},
                false};
    // The empty format suppresses the commit header, leaving just file names to split into lines.
    const GitRun listing = git(
        {QStringLiteral("show"), QStringLiteral("--name-only"), QStringLiteral("--format="), incident.commit},
        *repository);
    if (listing.failure)
        return {{*listing.failure}, false};
    const QStringList files = listing.ok ? linesOf(listing.output) : QStringList();
    const QString count = QString::number(files.size());
    // Each file costs a git process with a timeout of 20 seconds, so the number is tested before
    // the loop starts.
    if (files.size() > maxFiles)
        return {{QStringLiteral("The commit changed ") + count
                 + QStringLiteral(" files, too many to look through here. Open the incident.")},
                false};
    // Only a private key has a marker text to search for. An empty kind ends here as well.
    if (!incident.kind.contains(QStringLiteral("private key"), Qt::CaseInsensitive))
        return {{(incident.kind.isEmpty() ? QStringLiteral("This kind of secret") : incident.kind)
                 + QStringLiteral(" cannot be found by its look. The commit changed ") + count
                 + QStringLiteral(" files; open the incident to see which.")},
                false};
    QStringList hits;
    for (const QString& file : files) {
        // The commit:path form reads the file as it was in that commit, whatever the working copy
        // holds now.
        const GitRun shown = git({QStringLiteral("show"), incident.commit + QLatin1Char(':') + file}, *repository);
        if (shown.failure)
            return {{*shown.failure}, false};
        // Matches header lines such as "BEGIN RSA PRIVATE KEY" and "BEGIN OPENSSH PRIVATE KEY"
        // alike.
        if (shown.output.contains(QStringLiteral("PRIVATE KEY")))
            hits << file;
    }
    if (hits.isEmpty())
        return {{QStringLiteral("No private key found in the ") + count + QStringLiteral(" files of commit ")
                 + incident.commit + QStringLiteral(". Open the incident.")},
                false};
    // True is the neutral start for the AND below; hits is not empty here, so at least one line
    // takes part in it.
    SecretFinding finding{{}, true};
    for (const QString& hit : hits.mid(0, maxHits)) {
        const auto [line, testData] = keyLine(hit, incident.commit, *repository);
        finding.lines << line;
        finding.looksLikeTestData = finding.looksLikeTestData && testData;
    }
    return finding;
}

SecretFinding checkText(const QString& text, const std::vector<Folder>& folders)
{
    const QList<SecretIncident> incidents = parse(text);
    // Starts as false without incidents, so a mail that names none is not reported as test data.
    SecretFinding finding{{}, !incidents.isEmpty()};
    for (const SecretIncident& incident : incidents) {
        const SecretFinding one = check(incident, folders);
        finding.lines += one.lines;
        finding.looksLikeTestData = finding.looksLikeTestData && one.looksLikeTestData;
    }
    return finding;
}

} // namespace tavrin::SecretIncidentCheck

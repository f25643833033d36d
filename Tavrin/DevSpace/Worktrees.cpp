#include "Tavrin/DevSpace/Worktrees.h"

#include "Tavrin/DevSpace/ToolRun.h"
#include "Tavrin/ReadModel/ClaudeActivity.h"
#include "common/BoundedRead.h"
#include "common/Formatters.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <map>

namespace tavrin::Worktrees {

namespace {

const QString gitdirPrefix = QStringLiteral("gitdir:");
const QString worktreesMark = QStringLiteral("/.git/worktrees/");
const QString recordFile = QStringLiteral(".wibbelt");

// Nothing, unlogged, for a ".git" that is a folder and for what is no file.
std::optional<QString> readText(const QString& path)
{
    const std::optional<QByteArray> bytes = files::readBounded(path, files::cap::projectFile).bytes;
    return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
}

// The main repository named by a ".git" file's text, when it names a linked worktree's folder.
std::optional<QString> mainFromGitFile(const QString& text)
{
    if (!text.startsWith(gitdirPrefix))
        return std::nullopt;
    const QString dir = text.mid(gitdirPrefix.size()).trimmed();
    const qsizetype at = dir.indexOf(worktreesMark);
    if (at < 0)
        return std::nullopt;
    return dir.left(at);
}

struct GitAnswer {
    int status = 0;
    QString output;
};

// One git of a worktree's facts. Where git could not run, nothing comes back and the facts carry
// the launcher's words (the first run's): no figure is made of a run that was not made.
std::optional<GitAnswer> git(Facts& facts, const QStringList& arguments, const QString& folder, std::stop_token stop)
{
    QString couldNotRun;
    const std::optional<ProcessResult> result = ToolRun::git({{}, arguments, folder, std::chrono::seconds(30), stop},
                                                             couldNotRun);
    if (!result) {
        facts.gitFailed = true;
        if (facts.gitCouldNotRun.isEmpty())
            facts.gitCouldNotRun = couldNotRun;
        return std::nullopt;
    }
    const int status = result->succeeded() ? 0 : (result->exitCode == 0 ? -1 : result->exitCode);
    return GitAnswer{status, result->output.trimmed()};
}

bool answered(const std::optional<GitAnswer>& answer)
{
    return answer && answer->status == 0;
}

QStringList nonBlankLines(const QString& text)
{
    QStringList kept;
    for (const QString& line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            kept.append(line);
    return kept;
}

QString withoutEndingSlashes(QString text)
{
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

// The refs of the main repository a target may be named by, and where origin's HEAD points.
struct KnownRefs {
    std::optional<QString> originHead;
    QSet<QString> names;
};

const QStringList& targetNames()
{
    static const QStringList names{QStringLiteral("develop"), QStringLiteral("main"), QStringLiteral("master")};
    return names;
}

// The refs that stand for `name`: git's own order of looking a short name up, and a remote of
// that name.
QStringList refsNaming(const QString& name)
{
    return {QStringLiteral("refs/") + name, QStringLiteral("refs/tags/") + name, QStringLiteral("refs/heads/") + name,
            QStringLiteral("refs/remotes/") + name, QStringLiteral("refs/remotes/") + name + QStringLiteral("/HEAD")};
}

const QString originHeadRef = QStringLiteral("refs/remotes/origin/HEAD");

// The refs of a repository's folder as its files hold them: a loose ref file wins over the
// packed-refs file, as in git. No commit where the ref is symbolic, an annotated tag or kept in
// a ref table: the caller then asks git.
class RefFiles final {
public:
    explicit RefFiles(QString dir) : m_dir(std::move(dir))
    {
        const std::optional<QString> text = readText(m_dir + QStringLiteral("/packed-refs"));
        m_readable = text || !QFileInfo::exists(m_dir + QStringLiteral("/packed-refs"));
        const QStringList lines = text ? text->split(u'\n', Qt::SkipEmptyParts) : QStringList();
        QString last;
        for (const QString& line : lines) {
            if (line.startsWith(u'^')) // the line after an annotated tag: the ref names no commit
                m_packed[last] = QString();
            else if (!line.startsWith(u'#'))
                m_packed[last = line.section(u' ', 1)] = line.section(u' ', 0, 0);
        }
    }

    // False where the packed-refs file exists but cannot be read.
    bool readable() const { return m_readable; }
    bool exists(const QString& ref) const { return m_packed.contains(ref) || QFileInfo(m_dir + u'/' + ref).isFile(); }

    std::optional<QString> commit(const QString& ref) const
    {
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{40}([0-9a-f]{24})?$"));
        if (QFileInfo::exists(m_dir + QStringLiteral("/reftable")))
            return std::nullopt;
        const std::optional<QString> loose = QFileInfo(m_dir + u'/' + ref).isFile() ? readText(m_dir + u'/' + ref)
                                                                                    : m_packed.value(ref);
        const QString text = loose ? loose->trimmed() : QString();
        return hex.match(text).hasMatch() ? std::optional(text) : std::nullopt;
    }

private:
    QString m_dir;
    QHash<QString, QString> m_packed;
    bool m_readable = true;
};

// Read from the repository's loose ref files and its packed-refs file, as git keeps them; nothing
// where it keeps them otherwise (a ref table, a ".git" file naming another folder) or a file
// cannot be read. A symbolic ref counts only where what it names exists, as git lists it.
std::optional<KnownRefs> refsFromFiles(const QString& main)
{
    const QString dir = main + QStringLiteral("/.git");
    if (!QFileInfo(dir + QStringLiteral("/refs")).isDir() || QFileInfo::exists(dir + QStringLiteral("/reftable")))
        return std::nullopt;
    const RefFiles files(dir);
    if (!files.readable())
        return std::nullopt;
    const auto exists = [&files](const QString& ref) { return files.exists(ref); };
    KnownRefs known;
    for (const QString& name : targetNames())
        for (const QString& ref : refsNaming(name))
            if (exists(ref))
                known.names.insert(ref);
    const std::optional<QString> head = readText(dir + u'/' + originHeadRef);
    if (head && head->startsWith(QStringLiteral("ref: "))) {
        const QString target = head->mid(5).trimmed();
        if (exists(target))
            known.originHead = target;
    }
    return known;
}

std::optional<KnownRefs> refsFromGit(Facts& facts, const QString& main, std::stop_token stop)
{
    QStringList arguments{QStringLiteral("for-each-ref"), QStringLiteral("--format=%(refname)%09%(symref)"),
                          originHeadRef};
    for (const QString& name : targetNames())
        arguments << refsNaming(name).mid(0, 4);
    const auto refs = git(facts, arguments, main, stop);
    if (!answered(refs))
        return std::nullopt;
    KnownRefs known;
    for (const QString& line : refs->output.split(u'\n', Qt::SkipEmptyParts)) {
        const QString name = line.section(u'\t', 0, 0);
        const QString target = line.section(u'\t', 1);
        if (name == originHeadRef && !target.isEmpty())
            known.originHead = target;
        known.names.insert(name);
    }
    return known;
}

// The commit the worktree's HEAD names, read from its ref files.
std::optional<QString> headCommit(const QString& path, const QString& main)
{
    const std::optional<QString> dir = gitDir(path);
    if (!dir)
        return std::nullopt;
    const QString own = QDir(path).filePath(*dir);
    const std::optional<QString> head = readText(own + QStringLiteral("/HEAD"));
    const QString text = head ? head->trimmed() : QString();
    return text.startsWith(QStringLiteral("ref: refs/heads/"))
        ? RefFiles(main + QStringLiteral("/.git")).commit(text.mid(5))
        : RefFiles(own).commit(QStringLiteral("HEAD"));
}

// The worktree's HEAD and the target name one commit: nothing of the worktree lies outside the
// target, which git need not count. False whenever the files leave this open.
bool atTarget(const QString& path, const QString& main, const QString& target)
{
    const std::optional<QString> ours = headCommit(path, main);
    if (!ours)
        return false;
    const RefFiles common(main + QStringLiteral("/.git"));
    // The first ref of git's lookup of the short name decides.
    for (const QString& ref : refsNaming(target))
        if (common.exists(ref))
            return common.commit(ref) == ours;
    return false;
}

// The committer time of a commit git keeps as a loose object, as `git log -1 --format=%ct`
// gives it; nothing where the commit lies in a pack or the object cannot be read.
std::optional<QDateTime> looseCommitTime(const QString& main, const QString& commit)
{
    // A commit this large is left to git.
    const files::BoundedRead loose = files::readBounded(
        main + QStringLiteral("/.git/objects/") + commit.left(2) + u'/' + commit.mid(2), 1 << 20);
    if (!loose.bytes)
        return std::nullopt;
    // qUncompress wants the size in front; it grows a short guess as it needs.
    const QByteArray object = qUncompress(QByteArray("\x00\x01\x00\x00", 4) + *loose.bytes);
    const qsizetype start = object.indexOf('\0') + 1;
    if (!object.startsWith("commit ") || start <= 0)
        return std::nullopt;
    const qsizetype end = object.indexOf("\n\n", start);
    for (const QByteArray& line : object.mid(start, end < 0 ? -1 : end - start).split('\n')) {
        if (!line.startsWith("committer "))
            continue;
        const QList<QByteArray> when = line.mid(line.lastIndexOf('>') + 1).trimmed().split(' ');
        bool isNumber = false;
        const qint64 seconds = when.value(0).toLongLong(&isNumber);
        return isNumber ? std::optional(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())) : std::nullopt;
    }
    return std::nullopt;
}

// The branch work lands in: where origin's HEAD points, else the first of develop, main and
// master that names a ref. One look at the refs answers both.
std::optional<QString> findTarget(Facts& facts, const QString& main, std::stop_token stop)
{
    std::optional<KnownRefs> known = refsFromFiles(main);
    if (!known)
        known = refsFromGit(facts, main, stop);
    if (!known)
        return std::nullopt;
    static const QString remotes = QStringLiteral("refs/remotes/");
    if (known->originHead && known->originHead->startsWith(remotes))
        return known->originHead->mid(remotes.size());
    for (const QString& name : targetNames()) {
        const QStringList refs = refsNaming(name);
        if (std::any_of(refs.begin(), refs.end(), [&known](const QString& ref) { return known->names.contains(ref); }))
            return name;
    }
    return std::nullopt;
}

// One listing answers both what is unsaved and which local files git ignores. Untracked files
// are listed whatever the user's configuration hides, so they always count as unsaved. Read
// NUL-separated: in lines, git quotes names it finds unusual and a name may hold a line feed.
std::optional<std::vector<GitStatusListing::Entry>> readStatus(Facts& facts, const QString& path, std::stop_token stop)
{
    const std::optional<ProcessResult> status = ToolRun::git(
        {{},
         {QStringLiteral("status"), QStringLiteral("--porcelain"), QStringLiteral("-z"), QStringLiteral("--ignored"),
          QStringLiteral("--untracked-files=normal")},
         path,
         std::chrono::seconds(30),
         stop},
        facts.gitCouldNotRun);
    if (!status || !status->succeeded()) {
        facts.gitFailed = true;
        return std::nullopt;
    }
    std::optional<std::vector<GitStatusListing::Entry>> entries = GitStatusListing::read(status->output);
    if (!entries) {
        facts.unreadableName = true;
        return std::nullopt;
    }
    std::vector<GitStatusListing::Entry> changed = *entries;
    std::erase_if(changed, [](const GitStatusListing::Entry& entry) { return entry.ignored(); });
    if (changed.empty())
        return entries;
    if (onlyWibbelt(changed))
        facts.reportOnly = true;
    else
        facts.dirty = int(changed.size());
    return entries;
}

// The branch checked out in the worktree, read from the HEAD file git keeps for it; git is asked
// only when that file names neither a local branch nor a commit.
std::optional<QString> checkedOutBranch(Facts& facts, const QString& path, std::stop_token stop)
{
    static const QString local = QStringLiteral("ref: refs/heads/");
    static const QRegularExpression commit(QStringLiteral("^[0-9a-f]{40}([0-9a-f]{24})?$"));
    const std::optional<QString> dir = gitDir(path);
    const std::optional<QString> head = dir ? readText(QDir(path).filePath(*dir) + QStringLiteral("/HEAD"))
                                            : std::nullopt;
    const QString text = head ? head->trimmed() : QString();
    // A repository whose refs live in a table keeps only a placeholder in the file.
    if (text.startsWith(local) && text.size() > local.size() && text != local + QStringLiteral(".invalid"))
        return text.mid(local.size());
    if (commit.match(text).hasMatch())
        return std::nullopt;
    const auto branch = git(
        facts,
        {QStringLiteral("symbolic-ref"), QStringLiteral("-q"), QStringLiteral("--short"), QStringLiteral("HEAD")}, path,
        stop);
    if (answered(branch) && !branch->output.isEmpty())
        return branch->output;
    return std::nullopt;
}

// When HEAD was committed: from its loose object where git keeps it so, else from git.
std::optional<QDateTime> headCommitTime(Facts& facts, const QString& path, const QString& main, std::stop_token stop)
{
    if (const std::optional<QString> head = headCommit(path, main))
        if (std::optional<QDateTime> committed = looseCommitTime(main, *head))
            return committed;
    const auto last = git(facts, {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%ct")}, path,
                          stop);
    bool isNumber = false;
    const qint64 seconds = last ? last->output.toLongLong(&isNumber) : 0;
    return isNumber ? std::optional(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())) : std::nullopt;
}

void readHistory(Facts& facts, const QString& path, const QString& main, const QString& home,
                 const std::vector<GitStatusListing::Entry>& status, std::stop_token stop)
{
    facts.branch = checkedOutBranch(facts, path, stop);
    facts.localFiles = localIgnored(status);
    facts.lastWork = headCommitTime(facts, path, main, stop);
    const QHash<QString, QDateTime> sessions = ClaudeActivity::lastSessions(
        {path}, home + QStringLiteral("/.claude/projects"), stop);
    const auto session = sessions.constFind(path);
    if (session != sessions.constEnd() && (!facts.lastWork || *session > *facts.lastWork))
        facts.lastWork = *session;
}

void readMerge(Facts& facts, const QString& path, const QString& main, std::stop_token stop)
{
    facts.target = findTarget(facts, main, stop);
    if (!facts.target)
        return;
    if (atTarget(path, main, *facts.target)) {
        facts.merged = true;
        return;
    }
    // No commit of the worktree's outside the target: its HEAD is in the target already.
    const auto ahead = git(
        facts, {QStringLiteral("rev-list"), QStringLiteral("--count"), *facts.target + QStringLiteral("..HEAD")}, path,
        stop);
    if (!ahead)
        return;
    if (answered(ahead) && ahead->output == QLatin1String("0")) {
        facts.merged = true;
        return;
    }
    const auto diff = git(
        facts, {QStringLiteral("diff"), QStringLiteral("--name-only"), *facts.target + QStringLiteral("...HEAD")}, path,
        stop);
    if (!diff)
        return;
    if (answered(diff) && !diff->output.isEmpty() && onlyWibbelt(diff->output) && facts.branch) {
        facts.merged = true;
        return;
    }
    facts.ahead = answered(ahead) ? ahead->output.toInt() : 0;
}

std::optional<QString> keepReason(const Facts& facts)
{
    if (facts.gitFailed && !facts.gitCouldNotRun.isEmpty())
        return facts.gitCouldNotRun;
    if (facts.gitFailed)
        return QStringLiteral("git does not answer");
    if (facts.unreadableName)
        return QStringLiteral("holds a file whose name Tavrin cannot read");
    if (facts.session)
        return QStringLiteral("a session is open in it");
    if (facts.process)
        return *facts.process + QStringLiteral(" is running in it");
    if (facts.locked)
        return QStringLiteral("locked with git worktree lock");
    if (facts.dirty == 1)
        return QStringLiteral("1 unsaved change");
    if (facts.dirty > 1)
        return QString::number(facts.dirty) + QStringLiteral(" unsaved changes");
    if (!facts.branch && facts.reportOnly)
        return QStringLiteral("detached HEAD with a changed .wibbelt");
    if (!facts.target)
        return QStringLiteral("no main branch found");
    if (!facts.branch && !facts.merged)
        return QString::number(facts.ahead) + QStringLiteral(" commit")
            + (facts.ahead == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" on no branch");
    return std::nullopt;
}

} // namespace

const QSet<QString>& rebuildable()
{
    static const QSet<QString> names{
        QStringLiteral("node_modules"),
        QStringLiteral(".build"),
        QStringLiteral("build"),
        QStringLiteral("dist"),
        QStringLiteral(".next"),
        QStringLiteral(".nuxt"),
        QStringLiteral(".dart_tool"),
        QStringLiteral("Pods"),
        QStringLiteral("DerivedData"),
        QStringLiteral(".gradle"),
        QStringLiteral("target"),
        QStringLiteral(".expo"),
        QStringLiteral(".turbo"),
        QStringLiteral("coverage"),
        QStringLiteral("__pycache__"),
        QStringLiteral(".pytest_cache"),
        QStringLiteral(".venv"),
        QStringLiteral("venv"),
        QStringLiteral(".swiftpm"),
        QStringLiteral(".wrangler"),
        QStringLiteral(".svelte-kit"),
        QStringLiteral(".astro"),
        QStringLiteral(".parcel-cache"),
        QStringLiteral(".cache"),
        QStringLiteral("out"),
        QStringLiteral(".DS_Store"),
        QStringLiteral(".ruff_cache"),
        QStringLiteral(".mypy_cache"),
        QStringLiteral("next-env.d.ts"),
        QStringLiteral("expo-env.d.ts"),
        QStringLiteral(".flutter-plugins"),
        QStringLiteral(".flutter-plugins-dependencies"),
        QStringLiteral(".kotlin"),
        QStringLiteral(".idea"),
        QStringLiteral(".vscode-test"),
        QStringLiteral(".playwright-cli"),
    };
    return names;
}

std::vector<Pair> list(const QStringList& repos, const QStringList& watchFolders)
{
    std::map<QString, QString> found;
    for (const QString& watch : watchFolders) {
        for (const QString& entry : QDir(watch).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const std::optional<QString> text = readText(watch + u'/' + entry + QStringLiteral("/.git"));
            const std::optional<QString> main = text ? mainFromGitFile(*text) : std::nullopt;
            if (main)
                found[watch + u'/' + entry] = *main;
        }
    }
    for (const QString& repo : repos) {
        const QString registry = repo + QStringLiteral("/.git/worktrees");
        for (const QString& name : QDir(registry).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const std::optional<QString> gitdir = readText(registry + u'/' + name + QStringLiteral("/gitdir"));
            if (!gitdir)
                continue;
            QString folder = gitdir->trimmed();
            if (folder.endsWith(QStringLiteral("/.git")))
                folder.chop(5);
            if (!folder.startsWith(u'/') || !QFileInfo::exists(folder))
                continue;
            const std::optional<QString> text = readText(folder + QStringLiteral("/.git"));
            if (text && mainFromGitFile(*text))
                found.try_emplace(folder, repo);
        }
    }
    std::vector<Pair> pairs;
    for (const auto& [path, main] : found)
        pairs.push_back({path, main});
    return pairs;
}

std::optional<QString> gitDir(const QString& folder)
{
    const std::optional<QString> text = readText(folder + QStringLiteral("/.git"));
    if (!text || !text->startsWith(gitdirPrefix))
        return std::nullopt;
    return text->mid(gitdirPrefix.size()).trimmed();
}

std::optional<QString> mainOf(const QString& folder)
{
    const std::optional<QString> dir = gitDir(folder);
    if (!dir)
        return std::nullopt;
    const qsizetype at = dir->indexOf(worktreesMark);
    if (at < 0)
        return std::nullopt;
    return dir->left(at);
}

Facts facts(const QString& path, const QString& main, bool openSession,
            const std::vector<ProcessFacts::OpenFolder>& processes, const QString& home, std::stop_token stop)
{
    Facts facts;
    facts.mainName = QFileInfo(main).fileName();
    facts.session = openSession;
    facts.process = ProcessFacts::processInside(path, processes);
    const std::optional<QString> dir = gitDir(path);
    if (dir)
        facts.locked = QFileInfo::exists(*dir + QStringLiteral("/locked"));
    const std::optional<std::vector<GitStatusListing::Entry>> status = readStatus(facts, path, stop);
    if (!status)
        return facts;
    readHistory(facts, path, main, home, *status, stop);
    readMerge(facts, path, main, stop);
    return facts;
}

Verdict verdict(const Facts& facts, const QDateTime& now)
{
    QString head = QStringLiteral("worktree of ") + facts.mainName;
    if (facts.branch)
        head += QStringLiteral(" \u00B7 branch ") + *facts.branch;
    const QString tail = facts.lastWork
        ? QStringLiteral(" \u00B7 last work ") + formatters::relativeNamed(*facts.lastWork, now)
        : QString();
    if (const std::optional<QString> reason = keepReason(facts))
        return {DevSpace::Tier::inGebrauch, reason, head + QStringLiteral(" \u00B7 ") + *reason + tail};
    QStringList parts{head, QStringLiteral("nothing open, nothing unsaved")};
    if (facts.merged)
        parts.append(QStringLiteral("work is in ") + facts.target.value_or(QString()));
    else if (facts.ahead == 1)
        parts.append(QStringLiteral("1 commit stays on the branch"));
    else
        parts.append(QString::number(facts.ahead) + QStringLiteral(" commits stay on the branch"));
    if (facts.reportOnly)
        parts.append(QStringLiteral("only Tavrin\u2019s .wibbelt changed, saved in the branch"));
    if (!facts.localFiles.isEmpty())
        parts.append(QStringLiteral("local files go to the Trash: ") + localSummary(facts.localFiles));
    DevSpace::Tier tier = DevSpace::Tier::inGebrauch;
    if (facts.merged && facts.localFiles.isEmpty())
        tier = DevSpace::Tier::kannWeg;
    else if (facts.merged || !facts.lastWork || facts.lastWork->secsTo(now) >= 259'200)
        tier = DevSpace::Tier::wahrscheinlich;
    return {tier, std::nullopt, parts.join(QStringLiteral(" \u00B7 ")) + tail};
}

bool onlyWibbelt(const QString& names)
{
    const QStringList lines = nonBlankLines(names);
    if (lines.isEmpty())
        return false;
    return std::all_of(lines.begin(), lines.end(), [](const QString& line) { return line.trimmed() == recordFile; });
}

bool onlyWibbelt(const std::vector<GitStatusListing::Entry>& entries)
{
    return !entries.empty() && std::all_of(entries.begin(), entries.end(), [](const GitStatusListing::Entry& entry) {
        return entry.path == recordFile && entry.origin.value_or(recordFile) == recordFile;
    });
}

QStringList localIgnored(const std::vector<GitStatusListing::Entry>& entries)
{
    QStringList kept;
    for (const GitStatusListing::Entry& entry : entries) {
        if (!entry.ignored())
            continue;
        const QString path = withoutEndingSlashes(entry.path);
        const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
        const bool remade = std::any_of(parts.begin(), parts.end(),
                                        [](const QString& part) { return rebuildable().contains(part); });
        if (!path.isEmpty() && !remade && !path.endsWith(QStringLiteral(".tsbuildinfo")))
            kept.append(path);
    }
    return kept;
}

QString localSummary(const QStringList& paths)
{
    QStringList shortNames;
    for (const QString& path : paths) {
        const QString shortName = path.split(u'/').mid(0, 2).join(u'/');
        if (!shortNames.contains(shortName))
            shortNames.append(shortName);
    }
    QString summary = shortNames.mid(0, 3).join(QStringLiteral(", "));
    if (shortNames.size() > 3)
        summary += QStringLiteral(" +") + QString::number(shortNames.size() - 3);
    return summary;
}

} // namespace tavrin::Worktrees

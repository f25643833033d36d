/*
 * Finds git repositories below the watch folders, loads their records and looks projects up by
 * path or by name. In load, each root is resolved and searched, each distinct repository path
 * becomes one loading job, and the records that load are sorted by name. Paths are compared as
 * plain strings, both when duplicates are dropped and in find, so they must have gone through
 * normalize or resolvedBelow first. The searches rest on two tests: isRepo, and the wider
 * hasGitEntry, and a folder that passes only the second is not entered.
 */
#include "portfolio-library/Portfolio.h"

#include "portfolio-library/DefaultDomain.h"
#include "portfolio-library/NameKeys.h"

#include "common/AtomicFile.h"
#include "common/Concurrently.h"
#include "common/Defaults.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "common/Utf8.h"
#include "portfolio-library/PortfolioLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace tavrin {

namespace {

bool hasGitEntry(const QString& folder)
{
    const QFileInfo entry(folder + QStringLiteral("/.git"));
    // exists follows links and is false for a `.git` link whose target is gone; isSymLink still
    // counts that one as an entry.
    return entry.exists() || entry.isSymLink();
}

// Lower case with everything that is neither a letter nor a digit removed.
QString matchKey(const QString& text)
{
    QString key;
    // Goes by code points, so that a letter stored as two surrogates is tested whole. "My-App 2"
    // becomes "myapp2".
    for (const char32_t codePoint : text.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(codePoint))
            key += QString::fromUcs4(&codePoint, 1);
    }
    return key;
}

// `repo` as Portfolio::normalize gives it, for a repository found below the already normalized
// `root`: itself unless one of the folders between them is a link.
QString resolvedBelow(const QString& root, const QString& repo)
{
    // Climbs from the repository towards the root: for root "/w" and repo "/w/a/b" it tests
    // "/w/a/b" and "/w/a", then stops. Only when one of them is a link is the full resolution
    // needed.
    for (QString folder = repo; folder.size() > root.size(); folder.truncate(folder.lastIndexOf(QLatin1Char('/'))))
        if (QFileInfo(folder).isSymLink())
            return Portfolio::normalize(repo);
    return repo;
}

QJsonObject configurationObject(const QJsonValue& stored)
{
    // The application keeps the configuration as JSON text; an object stored as such is read too.
    if (stored.isObject())
        return stored.toObject();
    if (!stored.isString())
        return {};
    try {
        return json::parseObject(stored.toString().toUtf8());
    } catch (const json::DecodeError&) {
        return {};
    }
}

} // namespace

QString Portfolio::defaultDomain()
{
    return tavrin::defaultDomain();
}

bool Portfolio::isLinkedWorktree(const QString& gitFileText)
{
    // "gitdir: /r/.git/worktrees/x" is a worktree's pointer; "gitdir: ../.git/modules/lib", as a
    // submodule has, is not, so a submodule counts as a repository.
    return gitFileText.startsWith(QStringLiteral("gitdir:")) && gitFileText.contains(QStringLiteral("/worktrees/"));
}

bool Portfolio::isRepo(const QString& folder)
{
    const QFileInfo entry(folder + QStringLiteral("/.git"));
    if (!entry.exists())
        return false;
    if (entry.isDir())
        return true;
    // A `.git` file that cannot be read counts as empty text, which is no worktree pointer, so the
    // folder is taken for a repository.
    const QString text = QString::fromUtf8(
        files::readAll(entry.filePath(), files::cap::settings).value_or(QByteArray()));
    return !isLinkedWorktree(text);
}

std::optional<QString> Portfolio::containingRepo(const QString& path)
{
    QString current = path;
    while (true) {
        const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
        // Covers both a missing slash (-1) and one at the start (0). From "/a/b/c" the folders
        // tested are "/a/b" and "/a".
        current = slash <= 0 ? QString() : current.left(slash);
        if (current.isEmpty() || current == QStringLiteral("/"))
            return std::nullopt;
        if (isRepo(current))
            return current;
    }
}

bool Portfolio::isPath(const QString& text)
{
    return text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('~'));
}

QString Portfolio::expandTilde(const QString& path)
{
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/")))
        return locations::homeDir() + path.mid(1);
    return path;
}

QString Portfolio::normalize(const QString& path)
{
    const QString cleaned = QDir::cleanPath(expandTilde(path));
    const QString canonical = QFileInfo(cleaned).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the cleaned text is then returned
    // with its links unresolved.
    return canonical.isEmpty() ? cleaned : canonical;
}

QStringList Portfolio::watchFolders(const QString& domain)
{
    const QJsonObject config = configurationObject(Defaults(domain).value(QStringLiteral("wibbelt_config")));
    const QJsonValue list = config.value(QStringLiteral("watchedFolders"));
    if (!list.isArray())
        return {};
    QStringList paths;
    for (const QJsonValue& element : list.toArray()) {
        // One element that is no object discards the whole list, including the paths already
        // collected, whereas an object without a text path is merely skipped.
        if (!element.isObject())
            return {};
        const QJsonObject folder = element.toObject();
        // Only an explicit false disables a folder; a missing "enabled" leaves it on.
        if (folder.value(QStringLiteral("enabled")) == QJsonValue(false))
            continue;
        if (const QJsonValue folderPath = folder.value(QStringLiteral("path")); folderPath.isString())
            paths << folderPath.toString();
    }
    return paths;
}

QStringList Portfolio::subfolders(const QString& folder, QStringList* undecodable)
{
    // Read with readdir, not QDir: Qt lists no name that is not UTF-8, and the entry's type
    // spares a stat of each plain folder.
    QStringList result;
    QStringList notUtf8;
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return result;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat facts {};
        // Links, and entries whose type the file system does not report, need a stat. It follows
        // links, so a link to a folder counts as one and a dangling link is dropped.
        const bool isFolder = entry->d_type == DT_DIR
            || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
                && ::fstatat(::dirfd(listing), entry->d_name, &facts, 0) == 0 && S_ISDIR(facts.st_mode));
        if (!isFolder)
            continue;
        const std::optional<QString> decoded = utf8::decode(name);
        if (!decoded) {
            notUtf8 << folder + QLatin1Char('/') + QString::fromUtf8(name);
            continue;
        }
        if (decoded->startsWith(QLatin1Char('.')) || *decoded == QStringLiteral("_Archive"))
            continue;
        const QString path = folder + QLatin1Char('/') + *decoded;
#ifdef Q_OS_DARWIN
        if (QFileInfo(path).isBundle())
            continue;
#endif
        result << path;
    }
    ::closedir(listing);
    // readdir promises no order; sorting makes the result repeatable, and with it the order of
    // projects with equal names in load.
    std::sort(result.begin(), result.end());
    std::sort(notUtf8.begin(), notUtf8.end());
    // Appended rather than assigned, as search collects the names from several calls in one list.
    if (undecodable)
        *undecodable << notUtf8;
    return result;
}

Portfolio::Search Portfolio::search(const QString& root)
{
    Search found;
    if (isRepo(root)) {
        found.repositories << root;
        return found;
    }
    for (const QString& sub : subfolders(root, &found.undecodable)) {
        if (isRepo(sub)) {
            found.repositories << sub;
            // Nothing below a repository is searched, so one nested inside another is not listed.
            continue;
        }
        if (hasGitEntry(sub))
            continue; // a linked worktree: neither it nor anything inside it
        for (const QString& inner : subfolders(sub, &found.undecodable)) {
            if (isRepo(inner))
                found.repositories << inner;
        }
    }
    return found;
}

QStringList Portfolio::repoPaths(const QString& root)
{
    return search(root).repositories;
}

QStringList Portfolio::undecodableFolders(const QString& root)
{
    return search(root).undecodable;
}

QStringList Portfolio::foldersWithoutGit(const QString& root)
{
    if (isRepo(root))
        return {};
    QStringList found;
    for (const QString& sub : subfolders(root)) {
        if (hasGitEntry(sub))
            continue;
        const QStringList inner = subfolders(sub);
        // Without a repository inside, the subfolder is reported as a whole, even when it is
        // empty. Otherwise it is taken as a grouping folder and its plain children are listed:
        // "tools" with repository "x" and plain folder "y" gives "tools/y".
        if (std::none_of(inner.begin(), inner.end(), [](const QString& f) { return isRepo(f); })) {
            found << sub;
            continue;
        }
        for (const QString& folder : inner) {
            if (!hasGitEntry(folder))
                found << folder;
        }
    }
    return found;
}

Portfolio Portfolio::load(const QStringList& roots)
{
    Portfolio portfolio;
    portfolio.roots = roots;
    QSet<QString> seen;
    std::vector<std::function<std::optional<ProjectRecord>()>> loads;
    for (const QString& root : roots) {
        // Resolved once: below it only the folders that are links need resolving again.
        const QString resolvedRoot = normalize(root);
        const Search found = search(resolvedRoot);
        for (const QString& folder : found.undecodable) {
            qCWarning(lcPortfolio).noquote()
                << QStringLiteral("Folder %1 is left out: its name is not UTF-8").arg(folder);
            portfolio.leftOut << folder;
        }
        for (const QString& repo : found.repositories) {
            const QString path = resolvedBelow(resolvedRoot, repo);
            // The set spans all roots, so overlapping roots, or a link to a repository already
            // found, load it only once.
            if (seen.contains(path))
                continue;
            seen.insert(path);
            // The path is captured by value because the job runs after this loop iteration has
            // ended.
            loads.push_back([path] { return ProjectRecord::load(path); });
        }
    }
    // The records are read and decoded side by side; they keep the order they were found in.
    for (std::optional<ProjectRecord>& record :
         concurrently(std::move(loads), std::size_t(std::max(1, QThread::idealThreadCount()))))
        if (record)
            portfolio.projects.push_back(std::move(*record));
    // Built only once the list is complete, because the keys are addressed by project index. Equal
    // names keep the order in which they were found.
    const NameKeys names(portfolio.projects);
    sortByIndex(portfolio.projects, [&names](std::size_t a, std::size_t b) { return names.compare(a, b) < 0; });
    return portfolio;
}

Portfolio::Match Portfolio::find(const QString& rawQuery, bool exact) const
{
    const QString query = rawQuery.trimmed();
    if (isPath(query)) {
        const QString path = normalize(query);
        for (const ProjectRecord& project : projects) {
            if (project.path == path)
                return Found{project};
        }
        // A path outside the loaded projects can still be found, if a record loads from it.
        if (auto record = ProjectRecord::load(path))
            return Found{std::move(*record)};
        return None{};
    }
    const QString key = matchKey(query);
    // From strict to loose; `exact` leaves only the first stage able to match.
    const std::vector<std::function<bool(const ProjectRecord&)>> stages{
        [&](const ProjectRecord& p) { return p.name.compare(query, Qt::CaseInsensitive) == 0; },
        [&](const ProjectRecord& p) { return !exact && matchKey(p.name) == key; },
        [&](const ProjectRecord& p) {
            // Every name contains the empty text, so without this test an empty query would match
            // all projects.
            return !exact && !query.isEmpty() && p.name.contains(query, Qt::CaseInsensitive);
        },
    };
    // The first stage with a match decides. With "Alpha" and "Alpha Two", "alpha" finds the first
    // project at once, while "alp" reaches the last stage, fits both and is ambiguous.
    for (const auto& fits : stages) {
        std::vector<ProjectRecord> matching;
        std::copy_if(projects.begin(), projects.end(), std::back_inserter(matching), fits);
        if (matching.size() == 1)
            return Found{matching.front()};
        if (matching.size() > 1)
            return Ambiguous{std::move(matching)};
    }
    return None{};
}

} // namespace tavrin

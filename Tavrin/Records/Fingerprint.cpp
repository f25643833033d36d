/*
 * Takes a quick picture of a project folder, from two git answers and a bounded walk over
 * modification times, and compares it with the stamp of an earlier scan. Fingerprint::of gathers
 * the three values at once, each job writing a different member. stamp() carries head and mtime
 * into a ScanStamp, and isFresh later holds a new fingerprint against it. What cannot be learnt
 * stays absent, and an absent member never makes a stamp stale by itself.
 */
#include "Tavrin/Records/Fingerprint.h"

#include "Tavrin/Records/GitFacts.h"
#include "common/Concurrently.h"
#include "common/Dates.h"
#include "common/LaunchError.h"

#include <QFile>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

constexpr double toleranceSeconds = 1.0;

// Compared byte for byte while walking, so the walk never builds a QString per entry.
constexpr const char* ignored[] = {".git",  ".build", "node_modules", "DerivedData", "Pods",     "__pycache__",
                                   ".venv", "target", ".idea",        ".vscode",     ".wibbelt", ".DS_Store"};

bool isIgnored(const char* name)
{
    for (const char* entry : ignored)
        if (std::strcmp(name, entry) == 0)
            return true;
    return false;
}

double modificationSeconds(const struct stat& info)
{
#ifdef __APPLE__
    return double(info.st_mtimespec.tv_sec) + double(info.st_mtimespec.tv_nsec) / 1e9;
#else
    return double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
#endif
}

// Walks the open folder `folderFd` (taken over and closed here).
void walkOpenFolder(int folderFd, int depth, std::optional<double>& newest)
{
    // From here the descriptor belongs to the stream, and closedir releases it; only when
    // fdopendir fails must it be closed by hand.
    DIR* folder = ::fdopendir(folderFd);
    if (!folder) {
        ::close(folderFd);
        return;
    }
    const int fd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        if ((name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) || isIgnored(name))
            continue;
        struct stat info;
        // Asked relative to the open folder and without following links, so a link counts with its
        // own date.
        if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const double seconds = modificationSeconds(info);
        if (!newest || seconds > *newest)
            newest = seconds;
        // A link to a folder is not a folder here; its target may lie anywhere.
        if (S_ISDIR(info.st_mode) && depth > 1) {
            // Entries at depth 1 are dated but not entered: walkDepth 3 reaches a/b/c, but not
            // what lies in c. O_NOFOLLOW makes the open fail if the name has become a link since
            // fstatat.
            const int child = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                walkOpenFolder(child, depth - 1, newest);
        }
    }
    ::closedir(folder);
}

std::optional<QString> gitOutput(const QString& folder, const QStringList& arguments)
{
    try {
        // Empty output becomes absent, as does a git that could not be started, so callers see a
        // single kind of no answer.
        const QString text = GitFacts::gitOutput(folder, arguments).trimmed();
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    } catch (const LaunchError&) {
        return std::nullopt;
    }
}

} // namespace

Fingerprint Fingerprint::of(const QString& folder)
{
    // The two git questions and the walk are independent: taken side by side.
    Fingerprint fingerprint;
    runConcurrently({
        [&] {
            fingerprint.head = gitOutput(
                folder, {QStringLiteral("rev-parse"), QStringLiteral("--short"), QStringLiteral("HEAD")});
        },
        [&] {
            const auto commitTime = gitOutput(
                folder, {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%ct")});
            bool ok = false;
            // ok stays false without a commit time, so this 0 is never stored.
            const double seconds = commitTime ? commitTime->toDouble(&ok) : 0;
            if (ok)
                fingerprint.lastCommit = seconds;
        },
        [&] { walkMtime(folder, walkDepth, fingerprint.mtime); },
    });
    return fingerprint;
}

void Fingerprint::walkMtime(const QString& folder, int depth, std::optional<double>& newest)
{
    if (depth <= 0)
        return;
    // The top folder may itself be a link, as O_NOFOLLOW is not set here. If it cannot be opened,
    // newest keeps its value.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        walkOpenFolder(fd, depth, newest);
}

const QStringList& Fingerprint::ignoredNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const char* name : ignored)
            list << QString::fromLatin1(name);
        return list;
    }();
    return names;
}

bool Fingerprint::isFresh(const std::optional<ScanStamp>& stamp, const Fingerprint& fingerprint)
{
    if (!stamp)
        return false;
    std::optional<double> reference = stamp->mtime;
    if (!reference) {
        if (const auto at = dates::parseIso8601(stamp->at))
            reference = at->toMSecsSinceEpoch() / 1000.0;
    }
    const auto laterThanReference = [&](const std::optional<double>& time) {
        // With a reference of 1000.0, a time of 1001.0 still passes and 1001.5 is later. A time
        // missing on either side is never later.
        return reference && time && *time > *reference + toleranceSeconds;
    };
    // Two known heads settle the commit question; the commit time is consulted only when one is
    // missing. Equal heads still leave the mtime check, which notices edits not yet committed.
    if (stamp->head && fingerprint.head) {
        if (*stamp->head != *fingerprint.head)
            return false;
    } else if (laterThanReference(fingerprint.lastCommit)) {
        return false;
    }
    return !laterThanReference(fingerprint.mtime);
}

ScanStamp Fingerprint::stamp(const QDateTime& at) const
{
    ScanStamp stamp;
    stamp.at = dates::toIso8601(at);
    stamp.head = head;
    stamp.mtime = mtime;
    return stamp;
}

} // namespace tavrin

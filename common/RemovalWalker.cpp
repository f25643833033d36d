#include "common/RemovalWalker.h"

#include "common/FileDescriptor.h"
#include "common/FilePlace.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::RemovalWalker {

namespace {

// One descriptor stays open per level; deeper than this the rest is left and reported.
constexpr int deepestLevel = 256;

using Place = FilePlace;

std::optional<Place> placeOf(int folder, const char* name, int flags)
{
    return filePlaceOf(folder, name, flags);
}

std::optional<Place> placeOf(int descriptor)
{
    return filePlaceOf(descriptor);
}

QString reasonOf(const char* what, int error)
{
    return QString::fromUtf8(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

const QString otherFileSystem = QStringLiteral("another file system is mounted here");
const QString linkOnTheWay = QStringLiteral("a link or a file lies where a folder was");

class Walk final {
public:
    Walk(Report& report, std::stop_token stop) : m_report(report), m_stop(std::move(stop)) {}

    // Removes `name` in `folder` (an open folder on `mount`); whether it is gone.
    bool removeEntry(int folder, const Place& mount, const QByteArray& name, const QByteArray& shown, int depth)
    {
        if (stopped())
            return false;
        const std::optional<Place> place = placeOf(folder, name.constData(), 0);
        if (!place) {
            if (errno == ENOENT)
                return true;
            return skip(shown, reasonOf("could not be read", errno));
        }
        if (!place->sameMount(mount))
            return skip(shown, otherFileSystem);
        if (S_ISDIR(place->mode)) {
            if (!emptyChild(folder, mount, name, shown, depth))
                return false;
            return unlinkEntry(folder, name, shown, AT_REMOVEDIR, *place);
        }
        return unlinkEntry(folder, name, shown, 0, *place);
    }

    // Opens the folder `name` in `folder` without following a link, checks it is on `mount`
    // and empties it.
    bool emptyChild(int folder, const Place& mount, const QByteArray& name, const QByteArray& shown, int depth)
    {
        if (depth >= deepestLevel)
            return skip(shown, QStringLiteral("nested too deeply"));
        FileDescriptor handle(::openat(folder, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!handle.isOpen()) {
            if (errno == ENOENT)
                return true;
            return skip(shown,
                        errno == ELOOP || errno == ENOTDIR ? linkOnTheWay : reasonOf("could not be opened", errno));
        }
        const std::optional<Place> place = placeOf(handle.get());
        if (!place)
            return skip(shown, reasonOf("could not be read", errno));
        if (!place->sameMount(mount))
            return skip(shown, otherFileSystem);
        makeWritable(handle.get(), *place);
        FileDescriptor opened(::openat(handle.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        handle.close(); // one descriptor per level while the walk goes deeper
        if (!opened.isOpen())
            return skip(shown, reasonOf("could not be opened", errno));
        return emptyOpen(std::move(opened), mount, shown, depth);
    }

    // Empties an open folder; whether everything in it went.
    bool emptyOpen(FileDescriptor folder, const Place& mount, const QByteArray& shown, int depth)
    {
        std::optional<std::vector<QByteArray>> names = namesIn(folder.get());
        if (!names)
            return skip(shown, reasonOf("could not be listed", errno));
        bool all = true;
        for (const QByteArray& name : *names) {
            if (!removeEntry(folder.get(), mount, name, shown + '/' + name, depth + 1))
                all = false;
            if (m_report.stopped)
                return false;
        }
        return all;
    }

    bool skip(const QByteArray& shown, const QString& reason)
    {
        m_report.skipped.push_back({QFile::decodeName(shown), reason});
        return false;
    }

    bool unlinkEntry(int folder, const QByteArray& name, const QByteArray& shown, int flags, const Place& place)
    {
        if (::unlinkat(folder, name.constData(), flags) != 0) {
            if (errno == ENOENT)
                return true;
            return skip(shown, errno == EBUSY ? otherFileSystem : reasonOf("could not be deleted", errno));
        }
        ++m_report.entries;
        const std::pair<dev_t, ino_t> file{place.device, place.inode};
        if (place.links <= 1 || S_ISDIR(place.mode)) {
            m_report.bytes += place.bytes;
            m_otherwiseLinked.erase(file);
        } else {
            m_otherwiseLinked.emplace(file, place.bytes);
        }
        return true;
    }

    // Called once the walk is done: the files whose last link did not go with it.
    void countOtherLinks()
    {
        m_report.keptByOtherLinks = 0;
        for (const auto& [file, bytes] : m_otherwiseLinked)
            m_report.keptByOtherLinks += bytes;
    }

    bool stopped()
    {
        if (m_stop.stop_requested())
            m_report.stopped = true;
        return m_report.stopped;
    }

private:
    // A folder of the user's own that forbids changes to itself (a module cache, a copied
    // read-only tree) is opened up for the owner, as the removal asked for all of it.
    static void makeWritable(int handle, const Place& place)
    {
        if (place.owner != ::geteuid() || (place.mode & S_IRWXU) == S_IRWXU)
            return;
        // The descriptor names this very folder: the change cannot land on a swapped-in one.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle);
        ::chmod(self.constData(), (place.mode & 07777) | S_IRWXU);
    }

    static std::optional<std::vector<QByteArray>> namesIn(int folder)
    {
        // The listing is read in full before anything goes: removing while reading may skip entries.
        DIR* listing = ::fdopendir(::dup(folder));
        if (!listing)
            return std::nullopt;
        std::vector<QByteArray> names;
        errno = 0;
        while (const dirent* entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.push_back(name);
        }
        const int error = errno;
        ::closedir(listing);
        if (error != 0) {
            errno = error;
            return std::nullopt;
        }
        return names;
    }

    Report& m_report;
    std::stop_token m_stop;
    // Files unlinked while another link of theirs was still there, by device and inode.
    std::map<std::pair<dev_t, ino_t>, qint64> m_otherwiseLinked;
};

// The names from `root` down to `path`, or nothing when `path` is not strictly below `root`; a
// path that climbs with ".." is refused as written.
std::optional<QList<QByteArray>> stepsBelow(const QString& root, const QString& path)
{
    const QString base = QDir::cleanPath(root);
    const QString target = QDir::cleanPath(path);
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    if (root.isEmpty() || path.split(u'/').contains(QStringLiteral("..")) || !target.startsWith(prefix)
        || target.size() <= prefix.size())
        return std::nullopt;
    return QFile::encodeName(target.mid(prefix.size())).split('/');
}

} // namespace

QString Report::summary() const
{
    return summaryOf(skipped);
}

qint64 Report::freedOf(qint64 measured) const
{
    // Never more than the walk unlinked: what was measured may since have been swapped for a
    // link, whose removal frees next to nothing.
    return std::clamp<qint64>(measured - keptByOtherLinks, 0, bytes);
}

QString summaryOf(const std::vector<Skipped>& skipped)
{
    if (skipped.empty())
        return {};
    QString text = skipped.front().path + QStringLiteral(" (") + skipped.front().reason + u')';
    if (skipped.size() > 1)
        text += QStringLiteral(" and ") + QString::number(skipped.size() - 1) + QStringLiteral(" more");
    return text;
}

Report removeBelow(const QString& root, const QString& path, std::stop_token stop)
{
    Report report;
    Walk walk(report, std::move(stop));
    const QByteArray shown = QFile::encodeName(path);
    const std::optional<QList<QByteArray>> steps = stepsBelow(root, path);
    if (!steps) {
        walk.skip(shown, QStringLiteral("not inside the folder it was found in"));
        return report;
    }
    FileDescriptor folder(::open(QFile::encodeName(root).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::optional<Place> mount = folder.isOpen() ? placeOf(folder.get()) : std::nullopt;
    if (!mount) {
        walk.skip(shown, reasonOf("its folder could not be opened", errno));
        return report;
    }
    QByteArray reached = QFile::encodeName(QDir::cleanPath(root));
    for (qsizetype i = 0; i + 1 < steps->size(); ++i) {
        reached += '/' + steps->at(i);
        FileDescriptor next(
            ::openat(folder.get(), steps->at(i).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.isOpen()) {
            if (errno != ENOENT)
                walk.skip(reached,
                          errno == ELOOP || errno == ENOTDIR ? linkOnTheWay : reasonOf("could not be opened", errno));
            return report;
        }
        const std::optional<Place> place = placeOf(next.get());
        if (!place || !place->sameMount(*mount)) {
            walk.skip(reached, otherFileSystem);
            return report;
        }
        folder = std::move(next);
    }
    const QByteArray& name = steps->last();
    if (!placeOf(folder.get(), name.constData(), 0))
        return report; // not there: nothing to remove
    const bool gone = walk.removeEntry(folder.get(), *mount, name, shown, 0);
    walk.countOtherLinks();
    report.removed = gone && !report.stopped && report.skipped.empty();
    return report;
}

Report removeTree(const QString& path, std::stop_token stop)
{
    const QString cleaned = QDir::cleanPath(path);
    const qsizetype slash = cleaned.lastIndexOf(u'/');
    return removeBelow(slash <= 0 ? QStringLiteral("/") : cleaned.left(slash), cleaned, std::move(stop));
}

Report emptyFolder(const QString& folder, std::stop_token stop)
{
    Report report;
    Walk walk(report, std::move(stop));
    const QByteArray shown = QFile::encodeName(folder);
    FileDescriptor opened(::open(shown.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::optional<Place> mount = opened.isOpen() ? placeOf(opened.get()) : std::nullopt;
    if (!mount) {
        if (errno != ENOENT)
            walk.skip(shown, reasonOf("could not be opened", errno));
        return report;
    }
    const bool all = walk.emptyOpen(std::move(opened), *mount, shown, 0);
    walk.countOtherLinks();
    report.removed = all && !report.stopped && report.skipped.empty();
    return report;
}

} // namespace tavrin::RemovalWalker

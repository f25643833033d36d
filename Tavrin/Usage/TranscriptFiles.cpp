#include "Tavrin/Usage/TranscriptFiles.h"

#include "Tavrin/Usage/TranscriptLine.h"
#include "Tavrin/Usage/UsageLog.h"
#include "common/BoundedLines.h"
#include "common/Concurrently.h"
#include "common/Locations.h"

#include <QFile>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <mutex>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::transcripts {

namespace {

constexpr qint64 chunkSize = 8 * 1024 * 1024;

// Whether the byte before `start` ends a line: a stored offset that does not follow one lies
// inside a line that was too long, whose rest is dropped too.
bool followsLineFeed(QFile& file, qint64 start)
{
    char before = '\n';
    return start == 0 || !file.seek(start - 1) || !file.getChar(&before) || before == '\n';
}

// Whether the lines skipped in `path` up to `offset` are not named yet: the recent reader and the
// history read the same bytes, and the user is told once.
bool firstToSay(const QString& path, qint64 offset)
{
    static std::mutex mutex;
    static QSet<QString> said;
    const std::lock_guard lock(mutex);
    const QString key = path + u'\n' + QString::number(offset);
    if (said.contains(key))
        return false;
    said.insert(key);
    return true;
}

qint64 msecsOf(const struct timespec& time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

constexpr std::size_t walkersAtOnce = 4;

// Adds the transcript `name` in the open folder `fd` to `found` when it is a regular file (or a
// link to one) changed at or after `sinceMsecs`.
void addTranscript(int fd, const char* name, bool isLink, const QString& path, qint64 sinceMsecs, Found& found)
{
    struct stat info {};
    if (::fstatat(fd, name, &info, isLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) // there, but unreadable: not the same as gone
            found.unlisted.push_back(path);
        return;
    }
    if (!S_ISREG(info.st_mode) || msecsOf(info.st_mtim) < sinceMsecs)
        return;
    found.files.push_back(
        File{path, qint64(info.st_size), QDateTime::fromMSecsSinceEpoch(msecsOf(info.st_mtim), QTimeZone::utc())});
}

enum class Opened { Yes, Gone, Unreadable };

// Lists the folder `path` into `found` and gives its sub-folders, still to walk. A plain POSIX
// walk: the entry type comes with the listing, so only transcripts are stat-ed, and their
// modification times come straight from stat in UTC, where QFileInfo converted each one to
// local time. A pass with nothing new is mostly this walk. The folder's descriptor is closed
// before the sub-folders are entered, so a deep or wide tree never holds more than one.
Opened listFolder(const QString& path, bool followLink, qint64 sinceMsecs, Found& found, QStringList& folders)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return errno == ENOENT ? Opened::Gone : Opened::Unreadable;
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return Opened::Unreadable;
    }
    const int at = ::dirfd(folder);
    bool whole = true;
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (!entry) {
            whole = errno == 0;
            break;
        }
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) { // file systems that do not report the type in the listing
            struct stat info {};
            if (::fstatat(at, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
        }
        const QString child = path + u'/' + QFile::decodeName(entry->d_name);
        // Symbolic links count for the file they name, but a linked folder is not entered.
        if (type == DT_DIR)
            folders << child;
        else if (name.ends_with(".jsonl") && (type == DT_REG || type == DT_LNK))
            addTranscript(at, entry->d_name, type == DT_LNK, child, sinceMsecs, found);
    }
    ::closedir(folder);
    if (!whole)
        found.unlisted.push_back(path);
    return Opened::Yes;
}

// Adds the transcripts below the folder `path` to `found`, depth first.
void walk(const QString& path, qint64 sinceMsecs, Found& found)
{
    QStringList folders;
    if (listFolder(path, false, sinceMsecs, found, folders) == Opened::Unreadable)
        found.unlisted.push_back(path);
    for (const QString& folder : std::as_const(folders))
        walk(folder, sinceMsecs, found);
}

void append(Found& into, Found&& from)
{
    std::move(from.files.begin(), from.files.end(), std::back_inserter(into.files));
    std::move(from.unlisted.begin(), from.unlisted.end(), std::back_inserter(into.unlisted));
}

} // namespace

QString defaultRoot()
{
    const QString configured = qEnvironmentVariable("BRUMMHOLT_TRANSCRIPTS_DIR");
    if (!configured.isEmpty())
        return configured;
    return locations::homeDir() + QStringLiteral("/.claude/projects");
}

bool Found::mayStillHold(const QString& path) const
{
    return std::any_of(unlisted.begin(), unlisted.end(), [&](const QString& place) {
        return path.startsWith(place) && (path.size() == place.size() || path.at(place.size()) == u'/');
    });
}

std::optional<Found> list(const QString& root, const QDateTime& since)
{
    const qint64 sinceMsecs = since.toMSecsSinceEpoch();
    Found found;
    QStringList folders;
    switch (listFolder(root, true, sinceMsecs, found, folders)) {
    case Opened::Gone:
        return std::nullopt;
    case Opened::Unreadable:
        return Found{{}, {root}};
    case Opened::Yes:
        break;
    }
    // One folder per project: they are walked side by side, and their files joined in the
    // order of the listing, so the result does not depend on which walker ends first.
    std::vector<std::function<Found()>> jobs;
    jobs.reserve(std::size_t(folders.size()));
    for (const QString& folder : std::as_const(folders)) {
        jobs.push_back([folder, sinceMsecs] {
            Found below;
            walk(folder, sinceMsecs, below);
            return below;
        });
    }
    for (Found& below : concurrently(std::move(jobs), walkersAtOnce))
        append(found, std::move(below));
    return found;
}

qint64 resumeAt(qint64 stored, qint64 size)
{
    return size < stored ? 0 : stored;
}

Consumed readLines(const QString& path, qint64 start, const std::function<void(QByteArrayView)>& line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Consumed{start, false};
    BoundedLines lines(
        maxLine, followsLineFeed(file, start) ? BoundedLines::Start::atLineStart : BoundedLines::Start::insideLine);
    if (!file.seek(start))
        return Consumed{start, true};
    const auto nonEmpty = [&](QByteArrayView text) {
        if (!text.isEmpty())
            line(text);
    };
    QByteArray chunk(qsizetype(chunkSize), Qt::Uninitialized);
    while (true) {
        const qint64 count = file.read(chunk.data(), chunkSize);
        if (count <= 0)
            break;
        lines.feed(QByteArrayView(chunk.constData(), qsizetype(count)), nonEmpty);
    }
    // The bytes of a line past the cap are not read again: they count as consumed.
    const qint64 consumed = lines.dropping() ? lines.fed() : lines.throughLastLineFeed();
    return Consumed{start + consumed, true, lines.dropped()};
}

std::optional<qint64> readNewEntries(const File& file, qint64 stored, const QDateTime& since,
                                     const std::function<void(ClaudeUsage::Entry&&)>& entry)
{
    const qint64 start = resumeAt(stored, file.size);
    if (start >= file.size)
        return std::nullopt;
    const Consumed consumed = readLines(file.path, start, [&](QByteArrayView line) {
        auto parsed = ClaudeUsage::parseLine(line);
        if (parsed && parsed->at >= since)
            entry(std::move(*parsed));
    });
    if (!consumed.opened)
        return std::nullopt;
    if (consumed.dropped > 0 && firstToSay(file.path, consumed.offset))
        qCWarning(lcUsage).noquote() << QStringLiteral(
                                            "Transcript %1: %2 line(s) longer than %3 MiB skipped, not counted")
                                            .arg(file.path)
                                            .arg(consumed.dropped)
                                            .arg(maxLine >> 20);
    return consumed.offset;
}

} // namespace tavrin::transcripts

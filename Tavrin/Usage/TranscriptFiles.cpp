#include "Tavrin/Usage/TranscriptFiles.h"

#include "Tavrin/Usage/TranscriptLine.h"
#include "common/Locations.h"

#include <QFile>
#include <QTimeZone>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::transcripts {

namespace {

constexpr qint64 chunkSize = 8 * 1024 * 1024;

// Hands the complete lines of `buffer` to `line`; returns how many bytes they took, line feeds
// included.
qint64 takeLines(const QByteArray& buffer, const std::function<void(QByteArrayView)>& line)
{
    const qsizetype last = buffer.lastIndexOf('\n');
    if (last < 0)
        return 0;
    const QByteArrayView complete(buffer.constData(), last + 1);
    qsizetype from = 0;
    while (from < complete.size()) {
        const qsizetype end = complete.indexOf('\n', from);
        if (end > from)
            line(complete.sliced(from, end - from));
        from = end + 1;
    }
    return last + 1;
}

qint64 msecsOf(const struct timespec& time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// Adds the transcripts below the open folder `fd` (closed here) to `files`. A plain POSIX walk:
// the modification times come straight from stat in UTC, where QFileInfo converts each one to
// local time, which made a pass with nothing new cost most of its time in the walk.
void walk(int fd, const QString& path, qint64 sinceMsecs, std::vector<File>& files)
{
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        // Symbolic links count for the file they name, but a linked folder is not entered.
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QString child = path + u'/' + QFile::decodeName(name);
        if (S_ISDIR(info.st_mode)) {
            const int sub = ::openat(::dirfd(folder), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
            if (sub >= 0)
                walk(sub, child, sinceMsecs, files);
            continue;
        }
        if (!name.endsWith(".jsonl"))
            continue;
        if (S_ISLNK(info.st_mode) && ::fstatat(::dirfd(folder), entry->d_name, &info, 0) != 0)
            continue;
        if (!S_ISREG(info.st_mode) || msecsOf(info.st_mtim) < sinceMsecs)
            continue;
        files.push_back(
            File{child, qint64(info.st_size), QDateTime::fromMSecsSinceEpoch(msecsOf(info.st_mtim), QTimeZone::utc())});
    }
    ::closedir(folder);
}

} // namespace

QString defaultRoot()
{
    const QString configured = qEnvironmentVariable("BRUMMHOLT_TRANSCRIPTS_DIR");
    if (!configured.isEmpty())
        return configured;
    return locations::homeDir() + QStringLiteral("/.claude/projects");
}

std::optional<std::vector<File>> list(const QString& root, const QDateTime& since)
{
    const int top = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0)
        return std::nullopt;
    std::vector<File> files;
    walk(top, root, since.toMSecsSinceEpoch(), files);
    return files;
}

qint64 resumeAt(qint64 stored, qint64 size)
{
    return size < stored ? 0 : stored;
}

Consumed readLines(const QString& path, qint64 start, const std::function<void(QByteArrayView)>& line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Consumed{start, false};
    file.seek(start);
    qint64 position = start;
    QByteArray buffer;
    while (true) {
        const QByteArray chunk = file.read(chunkSize);
        if (chunk.isEmpty())
            break;
        buffer.append(chunk);
        const qint64 taken = takeLines(buffer, line);
        position += taken;
        buffer.remove(0, taken);
    }
    return Consumed{position, true};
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
    return consumed.offset;
}

} // namespace tavrin::transcripts

#include "Tavrin/Usage/TranscriptFiles.h"

#include "Tavrin/Usage/TranscriptLine.h"
#include "common/Concurrently.h"
#include "common/Locations.h"

#include <QFile>
#include <QTimeZone>

#include <iterator>
#include <string_view>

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

constexpr std::size_t walkersAtOnce = 4;

// Adds the transcript `name` in the open folder `fd` to `files` when it is a regular file (or a
// link to one) changed at or after `sinceMsecs`.
void addTranscript(int fd, const char* name, bool isLink, const QString& path, qint64 sinceMsecs,
                   std::vector<File>& files)
{
    struct stat info {};
    if (::fstatat(fd, name, &info, isLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISREG(info.st_mode) || msecsOf(info.st_mtim) < sinceMsecs)
        return;
    files.push_back(
        File{path, qint64(info.st_size), QDateTime::fromMSecsSinceEpoch(msecsOf(info.st_mtim), QTimeZone::utc())});
}

// What one folder holds: its transcripts, and the sub-folders still to walk.
struct Listing {
    std::vector<File> files;
    std::vector<std::pair<int, QString>> folders; // open descriptor, path
};

// Lists the open folder `fd` (closed here). A plain POSIX walk: the entry type comes with the
// listing, so only transcripts are stat-ed, and their modification times come straight from
// stat in UTC, where QFileInfo converted each one to local time. A pass with nothing new is
// mostly this walk.
Listing listFolder(int fd, const QString& path, qint64 sinceMsecs)
{
    Listing listing;
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return listing;
    }
    const int at = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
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
        // Symbolic links count for the file they name, but a linked folder is not entered.
        if (type == DT_DIR) {
            const int sub = ::openat(at, entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
            if (sub >= 0)
                listing.folders.emplace_back(sub, path + u'/' + QFile::decodeName(entry->d_name));
        } else if (name.ends_with(".jsonl") && (type == DT_REG || type == DT_LNK)) {
            addTranscript(at, entry->d_name, type == DT_LNK, path + u'/' + QFile::decodeName(entry->d_name), sinceMsecs,
                          listing.files);
        }
    }
    ::closedir(folder);
    return listing;
}

// Adds the transcripts below the open folder `fd` (closed here) to `files`, depth first.
void walk(int fd, const QString& path, qint64 sinceMsecs, std::vector<File>& files)
{
    Listing listing = listFolder(fd, path, sinceMsecs);
    std::move(listing.files.begin(), listing.files.end(), std::back_inserter(files));
    for (auto& [sub, subPath] : listing.folders)
        walk(sub, subPath, sinceMsecs, files);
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
    const qint64 sinceMsecs = since.toMSecsSinceEpoch();
    Listing listing = listFolder(top, root, sinceMsecs);
    // One folder per project: they are walked side by side, and their files joined in the
    // order of the listing, so the result does not depend on which walker ends first.
    std::vector<std::function<std::vector<File>()>> jobs;
    jobs.reserve(listing.folders.size());
    for (const auto& folder : listing.folders) {
        jobs.push_back([sub = folder.first, subPath = folder.second, sinceMsecs] {
            std::vector<File> found;
            walk(sub, subPath, sinceMsecs, found);
            return found;
        });
    }
    std::vector<File> files = std::move(listing.files);
    for (std::vector<File>& found : concurrently(std::move(jobs), walkersAtOnce))
        std::move(found.begin(), found.end(), std::back_inserter(files));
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

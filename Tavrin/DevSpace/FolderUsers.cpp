#include "Tavrin/DevSpace/FolderUsers.h"

#include "common/Concurrently.h"
#include "common/FileDescriptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace tavrin::FolderUsers {

namespace {

enum class Use { workingFolder, openFile, mappedFile };

// Processes looked at side by side.
constexpr std::size_t lookWidth = 4;

// A link's target as the kernel wrote it, bytes kept; empty when it cannot be read.
QByteArray linkTarget(const QByteArray& link)
{
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (length <= 0 || length >= target.size())
        return {};
    target.truncate(length);
    return target;
}

// The names in a folder of /proc, unsorted; none when it cannot be listed.
std::vector<QByteArray> namesIn(const QByteArray& folder)
{
    std::vector<QByteArray> names;
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

// A file of /proc read to its end (they report no size).
QByteArray readAll(const QByteArray& path)
{
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    QByteArray content;
    if (!file.isOpen())
        return content;
    char buffer[65536];
    for (ssize_t got = 0; (got = ::read(file.get(), buffer, sizeof buffer)) > 0;)
        content.append(buffer, got);
    return content;
}

// The processes of the current user: each one's /proc folder and number, this process's own
// left out, until `visit` answers true or a stop is asked for; nothing without /proc.
bool eachProcess(qint32 ownPid, std::stop_token stop, const std::function<bool(const QByteArray&, qint32)>& visit)
{
    struct stat self {};
    if (::lstat("/proc/self/cwd", &self) != 0 || !S_ISLNK(self.st_mode))
        return false;
    const uid_t uid = ::getuid();
    for (const QByteArray& name : namesIn("/proc")) {
        if (stop.stop_requested())
            break;
        bool number = false;
        const qint32 pid = name.toInt(&number);
        const QByteArray folder = "/proc/" + name;
        struct stat status {};
        if (!number || pid == ownPid || ::stat(folder.constData(), &status) != 0 || status.st_uid != uid)
            continue;
        if (visit(folder, pid))
            break;
    }
    return true;
}

QString commandOf(const QByteArray& folder)
{
    return QString::fromUtf8(readAll(folder + "/comm")).trimmed();
}

// A file the kernel names: an absolute path, not "socket:[…]", "pipe:[…]" or "anon_inode:…".
bool namesAFile(const QByteArray& target)
{
    return target.startsWith('/');
}

// A folder as the kernel writes paths: as given and with links resolved, without a final slash.
QList<QByteArray> spellings(const QString& folder)
{
    QList<QByteArray> spelled;
    if (folder.isEmpty())
        return spelled;
    spelled.append(QFile::encodeName(QDir::cleanPath(folder)));
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    if (!resolved.isEmpty() && !spelled.contains(QFile::encodeName(resolved)))
        spelled.append(QFile::encodeName(resolved));
    return spelled;
}

bool below(const QByteArray& path, const QList<QByteArray>& folders)
{
    for (const QByteArray& folder : folders)
        if (path.startsWith(folder)
            && (path.size() == folder.size() || path.at(folder.size()) == '/'
                || path.mid(folder.size()) == " (deleted)"))
            return true;
    return false;
}

QString reasonOf(const QString& command, Use use)
{
    const QString name = command == QLatin1String("disclaimer") ? QStringLiteral("Claude") : command;
    switch (use) {
    case Use::workingFolder:
        return name + QStringLiteral(" is running in it");
    case Use::openFile:
        return name + QStringLiteral(" has a file in it open");
    case Use::mappedFile:
        return name + QStringLiteral(" has a file in it loaded");
    }
    return name;
}

bool holdsOpenFileBelow(const QByteArray& process, const QList<QByteArray>& folders)
{
    const QByteArray fds = process + "/fd/";
    for (const QByteArray& fd : namesIn(fds))
        if (below(linkTarget(fds + fd), folders))
            return true;
    return false;
}

// Hands each line of a /proc listing to `line` until it answers true, through one fixed buffer:
// a large process's memory map is never held whole (a look per removal, several at once).
bool anyLine(const QByteArray& path, const std::function<bool(QByteArrayView)>& line)
{
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen())
        return false;
    std::array<char, 16384> buffer{};
    std::size_t kept = 0;
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data() + kept, buffer.size() - kept);
        if (got <= 0)
            return kept > 0 && line(QByteArrayView(buffer.data(), qsizetype(kept)));
        const std::size_t filled = kept + std::size_t(got);
        std::size_t start = 0;
        for (std::size_t at = kept; at < filled; ++at) {
            if (buffer[at] != '\n')
                continue;
            if (line(QByteArrayView(buffer.data() + start, qsizetype(at - start))))
                return true;
            start = at + 1;
        }
        // A line longer than the buffer (no path is) is dropped rather than split.
        kept = filled - start == buffer.size() ? 0 : filled - start;
        std::memmove(buffer.data(), buffer.data() + start, kept);
    }
}

bool mapsFileBelow(const QByteArray& process, const QList<QByteArray>& folders)
{
    // The listing writes a line feed in a name as \012.
    QList<QByteArray> written;
    for (const QByteArray& folder : folders)
        written.append(QByteArray(folder).replace("\n", "\\012"));
    return anyLine(process + "/maps", [&](QByteArrayView line) {
        // Most lines name none of the folders: only those are parsed.
        if (std::none_of(written.begin(), written.end(),
                         [&line](const QByteArray& folder) { return line.contains(folder); }))
            return false;
        const std::vector<QByteArray> files = mappedFiles(line.toByteArray());
        return std::any_of(files.begin(), files.end(),
                           [&folders](const QByteArray& file) { return below(file, folders); });
    });
}

// How the process at `process` uses the folders, if it does.
std::optional<Use> useOf(const QByteArray& process, const QList<QByteArray>& folders, const QList<QByteArray>& roots)
{
    const QByteArray cwd = linkTarget(process + "/cwd");
    if (namesAFile(cwd) && (below(cwd, folders) || below(cwd, roots)))
        return Use::workingFolder;
    if (holdsOpenFileBelow(process, folders))
        return Use::openFile;
    if (mapsFileBelow(process, folders))
        return Use::mappedFile;
    return std::nullopt;
}

} // namespace

std::vector<QByteArray> mappedFiles(const QByteArray& maps)
{
    std::vector<QByteArray> files;
    QSet<QByteArray> seen;
    for (const QByteArray& line : maps.split('\n')) {
        // start-end perms offset dev inode, then the path after the padding.
        qsizetype at = 0;
        for (int field = 0; field < 5 && at >= 0; ++field) {
            at = line.indexOf(' ', at);
            if (at >= 0)
                while (at < line.size() && line.at(at) == ' ')
                    ++at;
        }
        if (at < 0 || at >= line.size() || line.at(at) != '/')
            continue;
        // The kernel writes a line feed in a name as \012 and nothing else escaped.
        QByteArray path = line.mid(at);
        path.replace("\\012", "\n");
        if (!seen.contains(path)) {
            seen.insert(path);
            files.push_back(path);
        }
    }
    return files;
}

std::optional<std::vector<User>> workingFolders(qint32 ownPid)
{
    std::vector<User> users;
    const bool read = eachProcess(ownPid, {}, [&users](const QByteArray& process, qint32 pid) {
        const QByteArray cwd = linkTarget(process + "/cwd");
        if (namesAFile(cwd))
            users.push_back({pid, commandOf(process), QFile::decodeName(cwd)});
        return false;
    });
    if (!read)
        return std::nullopt;
    return users;
}

std::optional<QString> inUse(const QString& folder, const QString& workingRoot, std::stop_token stop)
{
    const QList<QByteArray> folders = spellings(folder);
    const QList<QByteArray> roots = spellings(workingRoot);
    std::vector<QByteArray> processes;
    const bool read = eachProcess(qint32(QCoreApplication::applicationPid()), stop,
                                  [&processes](const QByteArray& process, qint32) {
                                      processes.push_back(process);
                                      return false;
                                  });
    if (!read)
        return QStringLiteral("could not check what is using it");
    // The kernel writes each memory map anew when it is read: a few at once keep the look short
    // without taking the processor from everything else.
    std::vector<std::function<std::optional<QString>()>> looks;
    looks.reserve(processes.size());
    for (const QByteArray& process : processes)
        looks.push_back([&folders, &roots, &stop, process]() -> std::optional<QString> {
            if (stop.stop_requested())
                return std::nullopt;
            const std::optional<Use> use = useOf(process, folders, roots);
            return use ? std::optional(reasonOf(commandOf(process), *use)) : std::nullopt;
        });
    const std::vector<std::optional<QString>> reasons = concurrently(std::move(looks), lookWidth);
    for (const std::optional<QString>& reason : reasons)
        if (reason)
            return reason;
    return std::nullopt;
}

} // namespace tavrin::FolderUsers

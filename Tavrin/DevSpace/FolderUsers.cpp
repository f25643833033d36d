#include "Tavrin/DevSpace/FolderUsers.h"

#include "Tavrin/DevSpace/CheckTurn.h"
#include "Tavrin/DevSpace/InodeSearch.h"
#include "Tavrin/DevSpace/KernelThreads.h"
#include "common/BoundedRead.h"
#include "common/Concurrently.h"
#include "common/DirectoryEntries.h"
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
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tavrin::FolderUsers {

namespace {

enum class Use { workingFolder, openFile, mappedFile };
// How much of each process a check reads, each step costing more than the one before.
enum class Reads { openFiles, everything };

// Processes looked at side by side, in runs of this many: a look at one process takes a few
// system calls, less than handing it to a thread, and a short run is soon looked at again by the
// caller when the thread that took it is set aside on a busy machine.
constexpr std::size_t lookWidth = 4;
// The cheap check reads no memory maps: it is over in milliseconds, on a few more threads.
constexpr std::size_t cheapLookWidth = 8;
constexpr std::size_t processesPerLook = 4;

// A process of /proc's listing: its folder there, and what is known of it.
struct Process {
    QByteArray folder;
    KernelThreads::Listed listed;
    // Known to run a program rather than to be a kernel thread.
    bool program = false;
};

// `look` for each process, a run of them on each of a few threads; the answers in /proc's order.
// A run may be looked at twice (concurrentlyRedoingLate), so it owns the list and the look.
template <typename T>
std::vector<T> lookAtEach(std::vector<Process> processes, std::function<T(const Process&)> look,
                          std::size_t width = lookWidth)
{
    const auto shared = std::make_shared<const std::pair<std::vector<Process>, std::function<T(const Process&)>>>(
        std::move(processes), std::move(look));
    const std::size_t count = shared->first.size();
    std::vector<std::function<std::vector<T>()>> runs;
    for (std::size_t first = 0; first < count; first += processesPerLook)
        runs.push_back([shared, first, last = std::min(count, first + processesPerLook)] {
            std::vector<T> answers;
            for (std::size_t at = first; at < last; ++at)
                answers.push_back(shared->second(shared->first[at]));
            return answers;
        });
    std::vector<T> answers;
    for (std::vector<T>& run : concurrentlyRedoingLate(std::move(runs), width))
        std::move(run.begin(), run.end(), std::back_inserter(answers));
    return answers;
}

// What the kernel adds to the name of a file deleted while it was open or mapped.
constexpr std::string_view deletedMark = " (deleted)";

// Whether a link of /proc that could not be read (`length`, errno) names a path the kernel does not
// write, one past PATH_MAX: the place is there, under no name.
bool unnamedLink(ssize_t length, std::size_t buffer)
{
    return length < 0 ? errno == ENAMETOOLONG : std::size_t(length) >= buffer;
}

// A link's target as the kernel wrote it, bytes kept; empty when it cannot be read (the process is
// gone, or the kernel lets no one look); nothing when the kernel names no path for it.
std::optional<QByteArray> linkTarget(const QByteArray& link)
{
    std::array<char, 4096> target{};
    const ssize_t length = ::readlink(link.constData(), target.data(), target.size());
    if (unnamedLink(length, target.size()))
        return std::nullopt;
    if (length <= 0)
        return QByteArray();
    return QByteArray(target.data(), qsizetype(length));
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

// Whether /proc shows processes at all (a kernel without it, or a sandbox that hides it, does
// not): their working folders are links there.
bool procReadable()
{
    struct stat self {};
    return ::lstat("/proc/self/cwd", &self) == 0 && S_ISLNK(self.st_mode);
}

// Whether the process behind a /proc folder runs as the current user.
bool ownedByUser(const char* process, uid_t uid)
{
    struct stat status {};
    return ::stat(process, &status) == 0 && status.st_uid == uid;
}

// Every process /proc lists but `ownPid`, the user's or not, with its entry's inode; nothing
// without /proc.
std::optional<std::vector<KernelThreads::Listed>> listedProcesses(qint32 ownPid, std::stop_token stop)
{
    if (!procReadable())
        return std::nullopt;
    const FileDescriptor proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!proc.isOpen())
        return std::nullopt;
    std::vector<KernelThreads::Listed> listed;
    alignas(dirent64) std::array<char, 16384> entries; // filled by the kernel
    const auto whole = directoryEntries::each(proc.get(), entries, [&](const dirent64& entry) {
        bool number = false;
        const qint32 pid = QByteArray(entry.d_name).toInt(&number);
        if (number && pid != ownPid)
            listed.push_back({pid, entry.d_ino});
        return !stop.stop_requested();
    });
    if (whole == directoryEntries::Listed::failed)
        return std::nullopt;
    return listed;
}

// The /proc folders of every process but `ownPid` and the kernel threads known as such: whose
// each one is, is asked by the look at it, on the look's threads. Nothing without /proc.
std::optional<std::vector<Process>> otherProcesses(qint32 ownPid, std::stop_token stop = {})
{
    const std::optional<std::vector<KernelThreads::Listed>> listed = listedProcesses(ownPid, stop);
    if (!listed)
        return std::nullopt;
    const std::vector<KernelThreads::Known> known = KernelThreads::shared().sift(*listed);
    std::vector<Process> processes;
    for (std::size_t at = 0; at < listed->size(); ++at)
        if (known[at] != KernelThreads::Known::kernelThread)
            processes.push_back({"/proc/" + QByteArray::number((*listed)[at].pid), (*listed)[at],
                                 known[at] == KernelThreads::Known::program});
    return processes;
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

std::string_view viewOf(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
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

// A file's device and inode: what it is, whatever its name.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

// The entries a look for a file in a folder's tree reads at most: a larger tree cannot tell.
constexpr std::size_t mostEntriesSearched = 200'000;

// The folders of one look in every spelling, sorted, so that a path finds each folder it is or lies
// below by its own leading parts: a handful of searches, however many folders there are. Each
// folder's identity tells a place the kernel cannot name (a path past PATH_MAX) by the folders
// above it. A look down each folder's tree for such a file is made only where `walks` allows
// (in a check's turn alone); elsewhere the file cannot be told, and the look hears that it was wanted.
class FolderSet final {
public:
    FolderSet(const QStringList& folders, bool walks) : m_walks(walks)
    {
        for (qsizetype index = 0; index < folders.size(); ++index) {
            for (const QByteArray& spelled : spellings(folders.at(index)))
                m_spelled.emplace_back(spelled.toStdString(), int(index));
            struct stat folder {};
            const QByteArray path = QFile::encodeName(folders.at(index));
            if (!path.isEmpty() && ::stat(path.constData(), &folder) == 0)
                m_identities.push_back({{folder.st_dev, folder.st_ino}, path, int(index)});
        }
        std::sort(m_spelled.begin(), m_spelled.end());
        // What every spelling starts with turns most paths (the system's libraries) away at once.
        if (!m_spelled.empty())
            m_common = m_spelled.front().first;
        for (const auto& entry : m_spelled) {
            std::size_t same = 0;
            while (same < m_common.size() && same < entry.first.size() && m_common[same] == entry.first[same])
                ++same;
            m_common.resize(same);
        }
    }

    // Calls `hit` with the index of each folder `path` is or lies below.
    template <typename Hit>
    void eachHolding(std::string_view path, Hit&& hit) const
    {
        if (m_spelled.empty() || !path.starts_with(m_common))
            return;
        if (path.ends_with(deletedMark))
            find(path.substr(0, path.size() - deletedMark.size()), hit);
        for (std::size_t at = 1; at < path.size(); ++at)
            if (path[at] == '/')
                find(path.substr(0, at), hit);
        find(path, hit);
    }

    // Calls `hit` with the index of each folder a path that begins with `start`, cut short at
    // an unknown byte, may lie in: told for the folders it names whole, unsure for those whose
    // spelling it cuts; whether it was unsure of any.
    template <typename Hit>
    bool eachMaybeHolding(std::string_view start, Hit&& hit) const
    {
        if (m_spelled.empty() || !(start.starts_with(m_common) || std::string_view(m_common).starts_with(start)))
            return false;
        for (std::size_t at = 1; at < start.size(); ++at)
            if (start[at] == '/')
                find(start.substr(0, at), hit);
        bool unsure = false;
        for (auto entry = lowerBound(start); entry != m_spelled.end() && entry->first.starts_with(start); ++entry) {
            unsure = true;
            hit(entry->second);
        }
        return unsure;
    }

    // Calls `hit` with the index of each folder the place `name` (relative to `base`, a /proc link
    // the kernel names no path for) is or lies below, told by what it is, and `unsure` with each
    // it cannot tell of. A folder is told by the identities of it and of each folder above it; a
    // file by a look for it in each folder's tree, where the set may look so: elsewhere it cannot
    // tell, and answers true. A link gone meanwhile holds nothing.
    template <typename Hit, typename Unsure>
    bool eachHoldingUnnamed(int base, const char* name, Hit&& hit, Unsure&& unsure) const
    {
        struct stat file {};
        if (::fstatat(base, name, &file, 0) != 0) {
            if (errno != ENOENT && errno != ESRCH)
                eachFolder(unsure);
            return false;
        }
        if (S_ISDIR(file.st_mode)) {
            if (!eachHoldingFolder(base, name, file, hit))
                eachFolder(unsure);
            return false;
        }
        if (!m_walks) {
            eachFolder(unsure);
            return true;
        }
        for (const Identified& folder : m_identities)
            switch (inodeSearch::below(folder.path, file.st_dev, file.st_ino, mostEntriesSearched)) {
            case inodeSearch::Found::yes:
                hit(folder.index);
                break;
            case inodeSearch::Found::cannotTell:
                unsure(folder.index);
                break;
            case inodeSearch::Found::no:
                break;
            }
        return false;
    }

    // Calls `hit` with the index of every folder.
    template <typename Hit>
    void eachFolder(Hit&& hit) const
    {
        for (const auto& entry : m_spelled)
            hit(entry.second);
    }

private:
    // A folder of the set told by what it is, and the path it was given by.
    struct Identified {
        Identity identity;
        QByteArray path;
        int index = 0;
    };

    // Calls `hit` with the index of each folder the folder `name` (relative to `base`, found as
    // `place`) is or lies below; false when its way up cannot be followed to the top. The way up
    // is looked up as ever longer runs of "..", never held by a descriptor: one held in the
    // folders of the process looked at would show a look of another process of the user (the
    // MCP server's beside the tray's) a file open in them, and keep them for no one. A way past
    // the longest path the kernel takes cannot be told; one let go meanwhile holds nothing.
    template <typename Hit>
    bool eachHoldingFolder(int base, const char* name, struct stat place, Hit& hit) const
    {
        const struct stat first = place;
        std::string way(name);
        for (;;) {
            for (const Identified& folder : m_identities)
                if (folder.identity == Identity{place.st_dev, place.st_ino})
                    hit(folder.index);
            way += "/..";
            struct stat above {};
            if (::fstatat(base, way.c_str(), &above, 0) != 0)
                return !stillNames(base, name, first);
            if (above.st_dev == place.st_dev && above.st_ino == place.st_ino)
                return true;
            place = above;
        }
    }

    // Whether the link `name` (relative to `base`) still names the folder `first`: one let go while
    // its way up was looked up (a descriptor closed, a process gone) held nothing to the end.
    static bool stillNames(int base, const char* name, const struct stat& first)
    {
        struct stat now {};
        if (::fstatat(base, name, &now, 0) != 0)
            return errno != ENOENT && errno != ESRCH;
        return now.st_dev == first.st_dev && now.st_ino == first.st_ino;
    }

    std::vector<std::pair<std::string, int>>::const_iterator lowerBound(std::string_view spelled) const
    {
        return std::lower_bound(m_spelled.begin(), m_spelled.end(), spelled,
                                [](const std::pair<std::string, int>& one, std::string_view key) {
                                    return std::string_view(one.first) < key;
                                });
    }

    template <typename Hit>
    void find(std::string_view spelled, Hit& hit) const
    {
        for (auto entry = lowerBound(spelled); entry != m_spelled.end() && entry->first == spelled; ++entry)
            hit(entry->second);
    }

    std::vector<std::pair<std::string, int>> m_spelled;
    std::vector<Identified> m_identities;
    std::string m_common;
    bool m_walks = false;
};

// What the look at one process meets, handed to the folder set: `hit` takes the index of each
// folder held and answers true to end the look. A place the kernel names no path for, and that
// cannot be told by what it is, holds the folders it may lie in, and the look is unsure then:
// "cannot tell" keeps a folder as surely as "in use".
class Meeting final {
public:
    Meeting(const FolderSet& folders, std::function<bool(int)> hit) : m_folders(folders), m_hit(std::move(hit)) {}

    // A whole path, as the kernel writes it.
    bool path(std::string_view path)
    {
        m_folders.eachHolding(path, [this](int index) { take(index); });
        return m_ended;
    }
    // The start of a path too long to be read whole.
    bool pathStart(std::string_view start)
    {
        const bool unsure = m_folders.eachMaybeHolding(start, [this](int index) { take(index); });
        m_unsure = m_unsure || (unsure && m_ended);
        return m_ended;
    }
    // A link of /proc (`name` relative to `base`) whose target the kernel names no path for,
    // told by what it is.
    bool unnamed(int base, const char* name)
    {
        m_walkWanted = m_folders.eachHoldingUnnamed(
                           base, name, [this](int index) { take(index); },
                           [this](int index) {
                               if (!m_ended)
                                   m_unsure = m_ended = m_hit(index);
                           })
            || m_walkWanted;
        return m_ended;
    }
    // Whether what ended the look was a place that could not be told.
    bool unsure() const { return m_unsure; }
    // Whether the look met a file only a look down the folders' trees could tell, which its set
    // does not make.
    bool walkWanted() const { return m_walkWanted; }

private:
    void take(int index)
    {
        if (!m_ended)
            m_ended = m_hit(index);
    }

    const FolderSet& m_folders;
    std::function<bool(int)> m_hit;
    bool m_ended = false;
    bool m_unsure = false;
    bool m_walkWanted = false;
};

// The name a process is shown by: the agent's own under the program that wraps it.
QString shownName(const QString& command)
{
    return command == QLatin1String("disclaimer") ? QStringLiteral("Claude") : command;
}

QString reasonOf(const QString& command, Use use)
{
    const QString name = shownName(command);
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

// The reason a folder stays when a place of the process could not be told (a file whose path is
// too long for the kernel to write).
QString unsureReasonOf(const QString& command, Use use)
{
    const QString name = shownName(command);
    switch (use) {
    case Use::workingFolder:
        return QStringLiteral("could not tell where ") + name + QStringLiteral(" is running");
    case Use::openFile:
        return QStringLiteral("could not tell which files ") + name + QStringLiteral(" has open");
    case Use::mappedFile:
        return QStringLiteral("could not tell which files ") + name + QStringLiteral(" has loaded");
    }
    return name;
}

// Hands each file the process holds open to the meeting until it ends the look; one whose link
// cannot be read (a path past PATH_MAX) by what it is.
bool anyOpenFile(const QByteArray& process, Meeting& meeting)
{
    // The listing is read straight from its descriptor, and each descriptor's link relative to
    // it, into one buffer: a check reads thousands of them, and a stream over the listing would
    // cost three more system calls per process.
    const QByteArray path = process + "/fd";
    const FileDescriptor folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen())
        return false;
    alignas(dirent64) std::array<char, 16384> entries; // filled by the kernel
    std::array<char, 4096> target{};
    const auto listed = directoryEntries::each(folder.get(), entries, [&](const dirent64& entry) {
        const ssize_t length = ::readlinkat(folder.get(), entry.d_name, target.data(), target.size());
        if (unnamedLink(length, target.size()))
            return !meeting.unnamed(folder.get(), entry.d_name);
        return !(length > 0 && target[0] == '/' && meeting.path(std::string_view(target.data(), std::size_t(length))));
    });
    return listed == directoryEntries::Listed::stopped;
}

// Whether a line of a listing was read to its end or cut short.
enum class Line { whole, start };

// Hands each line of a /proc listing to `line` until it answers true, through one fixed buffer: a
// large process's memory map is never held whole (a look per removal, several at once). A line
// longer than the buffer (a path past it) is handed as its start, the rest passed over.
bool anyLine(const QByteArray& path, const std::function<bool(std::string_view, Line)>& line)
{
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen())
        return false;
    std::array<char, 16384> buffer{};
    std::size_t kept = 0;
    bool passingOver = false;
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data() + kept, buffer.size() - kept);
        if (got <= 0)
            return kept > 0 && !passingOver && line(std::string_view(buffer.data(), kept), Line::whole);
        const std::size_t filled = kept + std::size_t(got);
        std::size_t start = 0;
        for (std::size_t at = kept; at < filled; ++at) {
            if (buffer[at] != '\n')
                continue;
            if (!std::exchange(passingOver, false)
                && line(std::string_view(buffer.data() + start, at - start), Line::whole))
                return true;
            start = at + 1;
        }
        if (filled - start == buffer.size()) {
            if (!std::exchange(passingOver, true) && line(std::string_view(buffer.data(), buffer.size()), Line::start))
                return true;
            start = filled;
        }
        kept = filled - start;
        std::memmove(buffer.data(), buffer.data() + start, kept);
    }
}

// The path a line of a memory map names, as written (a line feed as \012); empty for none.
std::string_view pathOfLine(std::string_view line)
{
    // start-end perms offset dev inode, then the path after the padding.
    std::size_t at = 0;
    for (int field = 0; field < 5; ++field) {
        at = line.find(' ', at);
        if (at == std::string_view::npos)
            return {};
        while (at < line.size() && line[at] == ' ')
            ++at;
    }
    if (at >= line.size() || line[at] != '/')
        return {};
    return line.substr(at);
}

// The kernel writes a line feed in a name as \012 and nothing else escaped.
std::string decoded(std::string_view written)
{
    std::string path(written);
    for (std::size_t at = 0; (at = path.find("\\012", at)) != std::string::npos; ++at)
        path.replace(at, 4, 1, '\n');
    return path;
}

// The start of a path cut short, decoded, without an escape it cuts.
std::string decodedStart(std::string_view written)
{
    const std::size_t escape = written.rfind('\\');
    if (escape != std::string_view::npos && written.size() - escape < 4)
        written = written.substr(0, escape);
    return decoded(written);
}

// Hands each file the process has mapped to the meeting until it ends the look; a file mapped on
// several lines in a row is handed over once.
bool anyMappedFile(const QByteArray& process, Meeting& meeting)
{
    std::string previous;
    return anyLine(process + "/maps", [&](std::string_view line, Line read) {
        const std::string_view written = pathOfLine(line);
        if (written.empty() || written == previous)
            return false;
        previous.assign(written);
        if (read == Line::start)
            return meeting.pathStart(decodedStart(written));
        if (written.find("\\012") == std::string_view::npos)
            return meeting.path(written);
        return meeting.path(decoded(written));
    });
}

// The kernel marks its own threads in the flags of /proc/<pid>/stat.
constexpr unsigned long kernelThreadFlag = 0x00200000; // PF_KTHREAD

// Whether the process is a kernel thread, which holds no file of anybody's, told by its flags and
// remembered; nothing when they cannot be read (it has ended).
std::optional<bool> kernelThread(const Process& process)
{
    const QByteArray stat = files::readBounded(QString::fromLatin1(process.folder + "/stat"), files::cap::kernelText)
                                .bytes.value_or(QByteArray());
    // The command in brackets may hold any byte: the fields follow its last bracket. The flags are
    // the seventh of them, after the state, the parent, the group, the session and the terminal's two.
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    bool number = false;
    const unsigned long flags = fields.size() > 6 ? fields.at(6).toULong(&number) : 0;
    if (!number)
        return std::nullopt;
    const bool kernel = (flags & kernelThreadFlag) != 0;
    KernelThreads::shared().note(process.listed, kernel);
    return kernel;
}

// Whether the process is one of the user's that can hold files: not another user's process, not a
// kernel thread.
bool holdsUserFiles(const Process& process, uid_t uid)
{
    return !(!process.program && kernelThread(process).value_or(false)) && ownedByUser(process.folder.constData(), uid);
}

// Hands where the process works and what it takes for its root (chroot) to the meeting until it
// ends the look: by name, or where the kernel cannot write the name, by what the folder is.
bool anyPlace(const QByteArray& process, Meeting& meeting)
{
    for (const char* place : {"/cwd", "/root"}) {
        const QByteArray link = process + place;
        const std::optional<QByteArray> target = linkTarget(link);
        if (!target ? meeting.unnamed(AT_FDCWD, link.constData())
                    : namesAFile(*target) && meeting.path(viewOf(*target)))
            return true;
    }
    return false;
}

// The first use the look at one process met: why the folder stays, if it must, and whether the
// look met a file only a look down the folder's tree could tell, which its set did not make.
struct FirstUse {
    std::optional<QString> reason;
    bool walkWanted = false;
};

// How the process uses the folder of the set, if it does (the reason, told apart where only as
// far as could not be told); the memory maps only when asked for.
FirstUse useOf(const Process& process, const FolderSet& folders, Reads reads, uid_t uid)
{
    if (!holdsUserFiles(process, uid))
        return {};
    Meeting meeting(folders, [](int) { return true; });
    std::optional<Use> use;
    if (anyPlace(process.folder, meeting))
        use = Use::workingFolder;
    else if (anyOpenFile(process.folder, meeting))
        use = Use::openFile;
    else if (reads == Reads::everything && anyMappedFile(process.folder, meeting))
        use = Use::mappedFile;
    if (!use)
        return {std::nullopt, meeting.walkWanted()};
    const QString command = commandOf(process.folder);
    return {meeting.unsure() ? unsureReasonOf(command, *use) : reasonOf(command, *use), meeting.walkWanted()};
}

// The folders of the set one process uses in any way, or may use, by index, and whether the look
// met a file only a look down the folders' trees could tell, which its set did not make.
struct Uses {
    std::vector<int> used;
    bool walkWanted = false;
};

Uses usedBy(const Process& process, const FolderSet& folders, uid_t uid)
{
    Uses uses;
    if (!holdsUserFiles(process, uid))
        return uses;
    Meeting meeting(folders, [&uses](int index) {
        uses.used.push_back(index);
        return false;
    });
    anyPlace(process.folder, meeting);
    anyOpenFile(process.folder, meeting);
    anyMappedFile(process.folder, meeting);
    uses.walkWanted = meeting.walkWanted();
    return uses;
}

QString couldNotCheck()
{
    return QStringLiteral("could not check what is using it");
}

// The answers of `look` for each process over a set of `folders`, in /proc's order: made in a
// shared turn of the user's checks, each that met a file only a look down the folders' trees can
// tell made again in a turn alone, in which such a file is looked for, up to the first answer that
// `settles` the check. Those are few (a file past the kernel's path length held open), and looked
// at on this thread: a pool's late run could still be looking once the turn is let go. A check
// that waited past its time for the shared turn looks all the same: what it meets keeps a folder,
// as any use does.
template <typename T>
std::vector<T> lookInTurns(const std::vector<Process>& processes, const QStringList& folders,
                           const std::stop_token& stop, const std::function<T(const Process&, const FolderSet&)>& look,
                           std::size_t width, bool (*settles)(const T&))
{
    std::vector<T> answers;
    {
        const CheckTurn shared(CheckTurn::Kind::shared, stop);
        const auto set = std::make_shared<const FolderSet>(folders, false);
        answers = lookAtEach<T>(
            processes, [set, look](const Process& process) { return look(process, *set); }, width);
    }
    std::vector<std::size_t> again;
    for (std::size_t at = 0; at < answers.size() && !(!answers[at].walkWanted && settles(answers[at])); ++at)
        if (answers[at].walkWanted)
            again.push_back(at);
    if (again.empty())
        return answers;
    const CheckTurn alone(CheckTurn::Kind::alone, stop);
    const FolderSet set(folders, alone.held());
    for (const std::size_t at : again)
        answers[at] = look(processes[at], set);
    return answers;
}

// The first reason in /proc's order why `folder` must stay.
std::optional<QString> firstUse(const QString& folder, Reads reads, std::stop_token stop)
{
    const std::optional<std::vector<Process>> processes = otherProcesses(qint32(QCoreApplication::applicationPid()),
                                                                         stop);
    if (!processes)
        return couldNotCheck();
    const uid_t uid = ::getuid();
    // The kernel writes each memory map anew when it is read: a few at once keep the look short
    // without taking the processor from everything else.
    const std::vector<FirstUse> uses = lookInTurns<FirstUse>(
        *processes, {folder}, stop,
        [stop, reads, uid](const Process& process, const FolderSet& folders) {
            return stop.stop_requested() ? FirstUse{} : useOf(process, folders, reads, uid);
        },
        reads == Reads::everything ? lookWidth : cheapLookWidth,
        [](const FirstUse& use) { return use.reason.has_value(); });
    for (const FirstUse& use : uses)
        if (use.reason)
            return use.reason;
    // A look cut short saw only some processes: the folder stays.
    if (stop.stop_requested())
        return couldNotCheck();
    return std::nullopt;
}

} // namespace

std::vector<QByteArray> mappedFiles(const QByteArray& maps)
{
    std::vector<QByteArray> files;
    QSet<QByteArray> seen;
    for (const QByteArray& line : maps.split('\n')) {
        const std::string_view written = pathOfLine(viewOf(line));
        if (written.empty())
            continue;
        const std::string path = decoded(written);
        const QByteArray file(path.data(), qsizetype(path.size()));
        if (!seen.contains(file)) {
            seen.insert(file);
            files.push_back(file);
        }
    }
    return files;
}

std::optional<std::vector<User>> workingFolders(qint32 ownPid)
{
    const std::optional<std::vector<Process>> processes = otherProcesses(ownPid);
    if (!processes)
        return std::nullopt;
    const uid_t uid = ::getuid();
    std::vector<User> users;
    for (const Process& process : *processes) {
        if (!ownedByUser(process.folder.constData(), uid))
            continue;
        const QByteArray cwd = linkTarget(process.folder + "/cwd").value_or(QByteArray());
        if (namesAFile(cwd))
            users.push_back({process.listed.pid, commandOf(process.folder), QFile::decodeName(cwd)});
    }
    return users;
}

std::optional<QString> inUse(const QString& folder, std::stop_token stop)
{
    return firstUse(folder, Reads::everything, std::move(stop));
}

std::optional<QString> workingOrOpenIn(const QString& folder, std::stop_token stop)
{
    return firstUse(folder, Reads::openFiles, std::move(stop));
}

std::optional<std::vector<bool>> usedEach(const QStringList& folders, std::stop_token stop)
{
    const std::optional<std::vector<Process>> processes = otherProcesses(qint32(QCoreApplication::applicationPid()),
                                                                         stop);
    if (!processes)
        return std::nullopt;
    const uid_t uid = ::getuid();
    const std::vector<Uses> uses = lookInTurns<Uses>(
        *processes, folders, stop,
        [stop, uid](const Process& process, const FolderSet& set) {
            return stop.stop_requested() ? Uses{} : usedBy(process, set, uid);
        },
        lookWidth, [](const Uses&) { return false; });
    // A look cut short saw only some processes: it tells nothing of the folders.
    if (stop.stop_requested())
        return std::nullopt;
    std::vector<bool> used(std::size_t(folders.size()), false);
    for (const Uses& one : uses)
        for (const int index : one.used)
            used[std::size_t(index)] = true;
    return used;
}

} // namespace tavrin::FolderUsers

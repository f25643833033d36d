#include "common/GitConfigFiles.h"

#include "common/BoundedRead.h"
#include "common/GitRequest.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/Sha256.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUtf8StringView>

#include <atomic>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::GitConfigFiles {

namespace {

constexpr std::chrono::seconds probeTimeout{10};
constexpr qint64 maxHeadBytes = 4096;
constexpr qint64 maxGitFileBytes = 4096;

std::atomic<qint64> systemProbesMade{0};

// The variables that choose which files git reads.
const char* const choosingVariables[] = {"HOME", "XDG_CONFIG_HOME", "GIT_CONFIG_GLOBAL", "GIT_CONFIG_SYSTEM",
                                         "GIT_CONFIG_NOSYSTEM"};

// Each part with its length first, so that no two sequences of parts run together alike. The
// small parts of a key are framed into one buffer, hashed at once before each file's bytes: every
// run of git makes a key of some two dozen parts, and an update of the digest costs more than
// copying a small part.
void addLength(QByteArray& framed, qsizetype size)
{
    char length[24];
    const auto end = std::to_chars(length, length + sizeof length - 1, size).ptr;
    *end = ':';
    framed.append(QByteArrayView(length, end + 1 - length));
}

void addPart(QByteArray& framed, QByteArrayView part)
{
    addLength(framed, part.size());
    framed.append(part);
}

// A variable by name, set or not, and value.
QByteArray variablePart(const char* name)
{
    if (!qEnvironmentVariableIsSet(name))
        return QByteArray(name) + " unset";
    return QByteArray(name) + " set " + qgetenv(name);
}

// The binary, by what would change with it: a git replaced in place may be built for another
// system file.
std::optional<QByteArray> binaryIdentity(const QString& git)
{
    struct stat info {};
    if (::stat(QFile::encodeName(git).constData(), &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

// `git config --system --edit` with an editor that prints the file it is handed: the one way this
// git says which system file it reads, present or not. It runs nothing of any repository's (in /,
// with every launcher setting) and writes nothing.
std::optional<QString> probeSystemConfig(const QString& git)
{
    ProcessRequest request = GitRequest::guarded(
        git, QStringLiteral("/"), {QStringLiteral("config"), QStringLiteral("--system"), QStringLiteral("--edit")}, {});
    request.setEnvironment.insert(QStringLiteral("GIT_EDITOR"), QStringLiteral("/bin/echo"));
    request.timeout = probeTimeout;
    request.decoding = ProcessRequest::Decoding::lenient;
    ++systemProbesMade;
    const ProcessResult result = ProcessRunner::run(request);
    if (!result.succeeded() || result.output.contains(QChar::ReplacementCharacter) || !result.output.endsWith(u'\n'))
        return std::nullopt;
    const QString path = result.output.chopped(1);
    if (!QDir::isAbsolutePath(path) || path.contains(u'\n'))
        return std::nullopt;
    return path;
}

bool isSearchableFolder(const QString& path)
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(name.constData(), X_OK) == 0;
}

// Whether HEAD names a branch or a commit, never more leniently than git checks it: a HEAD git
// would refuse sends git on to the folders above, whose configuration is not among the files.
bool validHead(const QString& path)
{
    const files::BoundedRead head = files::readBounded(path, maxHeadBytes, files::Links::refuse);
    if (!head.bytes)
        return false;
    if (head.bytes->startsWith("ref: refs/"))
        return true;
    if (head.bytes->size() < 40)
        return false;
    for (const char c : head.bytes->first(40))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// A file git would read that is not a regular file of at most the cap on settings refuses the run,
// and its listing, at once: LaunchError. Past the cap git would parse it whole on every run (its
// listing names the first driver only after all of it: some ten seconds and 400 MB of git's for
// 200 MB of sections); a FIFO holds every run until its timeout, a device feeds it without end,
// and a folder or a socket is skipped with a warning, so that the run reads another configuration
// than the one its files say. What stands there is told through the links git follows; asked
// only of a file whose read found no bytes.
void refuseIfUnreadable(const QString& folder, const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0
        || (S_ISREG(info.st_mode) && qint64(info.st_size) <= files::cap::settings))
        return;
    const files::BoundedRead read = files::readBounded(path, files::cap::settings);
    if (!read.bytes && !read.missing())
        throw LaunchError(GitRequest::couldNotRun(folder, QStringLiteral("its configuration file ") + read.refusal));
}

// The folder a .git file names ("gitdir: PATH", PATH from the file's folder when relative), as git
// reads it: a submodule's own .git is such a file. Absent when the file names none, or is a link.
std::optional<QString> gitFileTarget(const QString& folder)
{
    const files::BoundedRead file = files::readBounded(folder + QStringLiteral("/.git"), maxGitFileBytes,
                                                       files::Links::refuse);
    if (!file.bytes || !file.bytes->startsWith("gitdir: "))
        return std::nullopt;
    QByteArray path = file.bytes->mid(8);
    // git takes off the line ends only.
    while (!path.isEmpty() && (path.back() == '\n' || path.back() == '\r'))
        path.chop(1);
    if (path.isEmpty() || path.contains('\0') || path.contains('\n') || !QUtf8StringView(path).isValidUtf8())
        return std::nullopt;
    const QString target = QString::fromUtf8(path);
    return QDir::isAbsolutePath(target) ? target : folder + u'/' + target;
}

// The one line a linked worktree's commondir or gitdir file holds: a path and its line end, as git
// writes them. Absent for anything else: a link, a file that is not regular or past the cap, more
// lines, blanks at either end (git takes off some of them only), a path that is not UTF-8.
std::optional<QString> pathLine(const QString& path)
{
    const files::BoundedRead file = files::readBounded(path, maxGitFileBytes, files::Links::refuse);
    if (!file.bytes)
        return std::nullopt;
    QByteArray line = *file.bytes;
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.isEmpty() || line.contains('\0') || line.contains('\n') || !QUtf8StringView(line).isValidUtf8()
        || std::isspace(static_cast<unsigned char>(line.front()))
        || std::isspace(static_cast<unsigned char>(line.back())))
        return std::nullopt;
    return QString::fromUtf8(line);
}

// The common folder a linked worktree's git folder `own` names in its commondir, from `own` when
// relative and through its links, as git resolves it; only the one `git worktree add` makes: a
// repository's own git folder whose worktrees folder holds `own`. Any other place is one whose
// configuration cannot be told for certain.
std::optional<QString> commonFolderOf(const QString& own)
{
    const auto named = pathLine(own + QStringLiteral("/commondir"));
    if (!named)
        return std::nullopt;
    const QString common = QDir::isAbsolutePath(*named) ? *named : QFileInfo(own + u'/' + *named).canonicalFilePath();
    const QString ownPlace = QFileInfo(own).canonicalFilePath();
    const QString commonPlace = common.isEmpty() ? QString() : QFileInfo(common).canonicalFilePath();
    if (ownPlace.isEmpty() || commonPlace.isEmpty()
        || QFileInfo(ownPlace).path() != commonPlace + QStringLiteral("/worktrees")
        || files::standsThere(common + QStringLiteral("/commondir")))
        return std::nullopt;
    return common;
}

// Whether a linked worktree's git folder `own` names the .git file of `folder` as its own: one
// naming another place was moved or is borrowed, and git may take another folder's files for it.
bool namesBack(const QString& own, const QString& folder)
{
    const auto named = pathLine(own + QStringLiteral("/gitdir"));
    if (!named)
        return false;
    const QString target = QFileInfo(QDir::isAbsolutePath(*named) ? *named : own + u'/' + *named).canonicalFilePath();
    return !target.isEmpty() && target == QFileInfo(folder + QStringLiteral("/.git")).canonicalFilePath();
}

// The files git reads wherever it runs: the system one and the global ones.
QStringList filesOfEveryRun(const QString& systemConfig)
{
    QStringList files{systemConfig};
    if (qEnvironmentVariableIsSet("GIT_CONFIG_GLOBAL"))
        files << qEnvironmentVariable("GIT_CONFIG_GLOBAL");
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty())
        files << xdg + QStringLiteral("/git/config");
    if (qEnvironmentVariableIsSet("HOME")) {
        const QString home = qEnvironmentVariable("HOME");
        files << home + QStringLiteral("/.config/git/config") << home + QStringLiteral("/.gitconfig");
    }
    return files;
}

// keyOf() into `digest`, which it leaves started afresh unless it throws. One look at every file:
// what it is and its bytes, each file hashed as it is read. What the files are comes first: one
// that is not read refuses the run whatever else holds, also where no key can be made (the global
// and system files are looked at where the repository's cannot be told). The system file's probe
// is a git that reads the global files: they are looked at before it.
std::optional<QByteArray> keyInto(Sha256& digest, const QString& git, const QString& folder)
{
    const auto repository = filesOf(folder, QString());
    bool keyed = repository.has_value();
    QByteArray framed;
    addPart(framed, git.toUtf8());
    for (const char* name : choosingVariables)
        addPart(framed, variablePart(name));
    const auto look = [&](const QString& path) {
        const files::BoundedRead read = files::readBounded(path, files::cap::settings);
        if (!read.bytes && !read.missing()) {
            refuseIfUnreadable(folder, path);
            keyed = false;
        } else if (read.bytes && read.bytes->toLower().contains("include")) {
            keyed = false;
        }
        if (!keyed)
            return;
        addPart(framed, path.toUtf8());
        addPart(framed, read.missing() ? QByteArrayView("missing") : QByteArrayView("file"));
        addLength(framed, read.bytes ? read.bytes->size() : 0);
        digest.addData(framed);
        framed.clear();
        if (read.bytes)
            digest.addData(*read.bytes);
    };
    for (const QString& path : repository ? repository->mid(1) : filesOfEveryRun(QString()).mid(1))
        look(path);
    const auto system = systemConfigOf(git);
    if (system)
        look(*system);
    const QByteArray key = digest.result();
    if (!keyed || !system)
        return std::nullopt;
    return key;
}

} // namespace

qint64 systemProbes()
{
    return systemProbesMade.load();
}

QByteArray identityOf(const struct stat& info)
{
    return QByteArray::number(qulonglong(info.st_dev)) + ':' + QByteArray::number(qulonglong(info.st_ino)) + ':'
        + QByteArray::number(qlonglong(info.st_size)) + ':' + QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(info.st_mtim.tv_nsec)) + ':' + QByteArray::number(qlonglong(info.st_ctim.tv_sec))
        + '.' + QByteArray::number(qlonglong(info.st_ctim.tv_nsec));
}

std::optional<QString> systemConfigOf(const QString& git)
{
    // Several gits start at once on an empty cache (a scan's first questions): one probes, and the
    // others take its answer. The standard library's wait, which ThreadSanitizer follows.
    struct Probe {
        bool done = false;
        std::optional<QString> path;
    };
    static std::mutex mutex;
    static std::condition_variable probed;
    static QHash<QByteArray, QString> known;
    static QHash<QByteArray, std::shared_ptr<Probe>> probing;
    const auto identity = binaryIdentity(git);
    if (!identity)
        return std::nullopt;
    const QByteArray key = git.toUtf8() + '\0' + *identity + '\0' + variablePart("GIT_CONFIG_SYSTEM");
    std::unique_lock lock(mutex);
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    if (const std::shared_ptr<Probe> under = probing.value(key)) {
        probed.wait(lock, [&] { return under->done; });
        return under->path;
    }
    const auto mine = std::make_shared<Probe>();
    probing.insert(key, mine);
    lock.unlock();
    const auto settle = [&](const std::optional<QString>& path) {
        lock.lock();
        mine->done = true;
        mine->path = path;
        probing.remove(key);
        if (path)
            known.insert(key, *path);
        probed.notify_all();
    };
    std::optional<QString> path;
    try {
        path = probeSystemConfig(git);
    } catch (...) {
        settle(std::nullopt);
        throw;
    }
    settle(path);
    return path;
}

std::optional<GitFolders> gitFoldersOf(const QString& folder)
{
    QString own = folder + QStringLiteral("/.git");
    bool named = false;
    if (!isSearchableFolder(own)) {
        const auto target = gitFileTarget(folder);
        if (!target)
            return std::nullopt;
        own = *target;
        named = true;
    }
    if (!isSearchableFolder(own) || !validHead(own + QStringLiteral("/HEAD")))
        return std::nullopt;
    QString common = own;
    if (files::standsThere(own + QStringLiteral("/commondir"))) {
        // A linked worktree's, reached only through the .git file `git worktree add` writes.
        const auto linked = named ? commonFolderOf(own) : std::nullopt;
        if (!linked || !namesBack(own, folder))
            return std::nullopt;
        common = *linked;
    }
    if (!isSearchableFolder(common + QStringLiteral("/objects"))
        || !isSearchableFolder(common + QStringLiteral("/refs")))
        return std::nullopt;
    return GitFolders{own, common};
}

std::optional<QString> ownGitFolder(const QString& folder)
{
    const auto folders = gitFoldersOf(folder);
    if (!folders)
        return std::nullopt;
    return folders->own;
}

std::optional<QStringList> filesOf(const QString& folder, const QString& systemConfig)
{
    if (!QDir::isAbsolutePath(folder))
        return std::nullopt;
    const auto folders = gitFoldersOf(folder);
    if (!folders)
        return std::nullopt;
    // A linked worktree reads its config.worktree only with extensions.worktreeConfig on: more
    // than git reads is harmless.
    QStringList files = filesOfEveryRun(systemConfig);
    files << folders->common + QStringLiteral("/config") << folders->own + QStringLiteral("/config.worktree");
    return files;
}

std::optional<QByteArray> keyOf(const QString& git, const QString& folder)
{
    // Kept by each thread: a context costs more to set up than the digest of a few small files.
    thread_local Sha256 digest;
    try {
        return keyInto(digest, git, folder);
    } catch (...) {
        digest.result(); // the next key starts afresh
        throw;
    }
}

} // namespace tavrin::GitConfigFiles

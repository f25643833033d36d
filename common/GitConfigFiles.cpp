#include "common/GitConfigFiles.h"

#include "common/BoundedRead.h"
#include "common/GitRequest.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/Sha256.h"

#include <QDir>
#include <QHash>
#include <QMutex>

#include <atomic>
#include <charconv>

#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::GitConfigFiles {

namespace {

constexpr std::chrono::seconds probeTimeout{10};
constexpr qint64 maxHeadBytes = 4096;

std::atomic<qint64> systemProbesMade{0};

// The variables that choose which files git reads.
const char* const choosingVariables[] = {"HOME", "XDG_CONFIG_HOME", "GIT_CONFIG_GLOBAL", "GIT_CONFIG_SYSTEM",
                                         "GIT_CONFIG_NOSYSTEM"};

// Each part with its length first, so that no two sequences of parts run together alike.
void addPart(Sha256& digest, QByteArrayView part)
{
    // Written on the stack: every run of git makes a key of some two dozen parts.
    char length[24];
    const auto end = std::to_chars(length, length + sizeof length - 1, part.size()).ptr;
    *end = ':';
    digest.addData(QByteArrayView(length, end + 1 - length));
    digest.addData(part);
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
// than the one its files say. What stands there is told through the links git follows.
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
    static QMutex mutex;
    static QHash<QByteArray, QString> known;
    const auto identity = binaryIdentity(git);
    if (!identity)
        return std::nullopt;
    const QByteArray key = git.toUtf8() + '\0' + *identity + '\0' + variablePart("GIT_CONFIG_SYSTEM");
    {
        const QMutexLocker lock(&mutex);
        const auto found = known.constFind(key);
        if (found != known.cend())
            return *found;
    }
    const auto path = probeSystemConfig(git);
    if (path) {
        const QMutexLocker lock(&mutex);
        known.insert(key, *path);
    }
    return path;
}

std::optional<QString> ownGitFolder(const QString& folder)
{
    const QString gitDir = folder + QStringLiteral("/.git");
    if (!isSearchableFolder(gitDir) || files::standsThere(gitDir + QStringLiteral("/commondir")))
        return std::nullopt;
    if (!validHead(gitDir + QStringLiteral("/HEAD")) || !isSearchableFolder(gitDir + QStringLiteral("/objects"))
        || !isSearchableFolder(gitDir + QStringLiteral("/refs")))
        return std::nullopt;
    return gitDir;
}

std::optional<QStringList> filesOf(const QString& folder, const QString& systemConfig)
{
    if (!QDir::isAbsolutePath(folder))
        return std::nullopt;
    const auto gitDir = ownGitFolder(folder);
    if (!gitDir)
        return std::nullopt;
    QStringList files = filesOfEveryRun(systemConfig);
    files << *gitDir + QStringLiteral("/config") << *gitDir + QStringLiteral("/config.worktree");
    return files;
}

void refuseUnreadable(const QString& git, const QString& folder)
{
    const auto others = filesOf(folder, QString());
    for (const QString& path : others ? others->mid(1) : filesOfEveryRun(QString()).mid(1))
        refuseIfUnreadable(folder, path);
    if (const auto system = systemConfigOf(git))
        refuseIfUnreadable(folder, *system);
}

std::optional<QByteArray> keyOf(const QString& git, const QString& folder)
{
    // What the files are comes first: one that is not read refuses the run whatever else holds,
    // also where no key can be made.
    refuseUnreadable(git, folder);
    const auto others = filesOf(folder, QString());
    const auto system = systemConfigOf(git);
    if (!others || !system)
        return std::nullopt;
    QStringList files = *others;
    files.first() = *system;
    Sha256 digest;
    addPart(digest, git.toUtf8());
    for (const char* name : choosingVariables)
        addPart(digest, variablePart(name));
    for (const QString& path : files) {
        const files::BoundedRead read = files::readBounded(path, files::cap::settings);
        if (!read.bytes && !read.missing())
            return std::nullopt;
        if (read.bytes && read.bytes->toLower().contains("include"))
            return std::nullopt;
        addPart(digest, path.toUtf8());
        addPart(digest, read.missing() ? QByteArray("missing") : QByteArray("file"));
        addPart(digest, read.bytes.value_or(QByteArray()));
    }
    return digest.result();
}

} // namespace tavrin::GitConfigFiles

#include "common/BoundedRead.h"

#include "common/CommonLog.h"
#include "common/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::files {

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

// "it is" and `what`, or "it is a link to TARGET, " and `what`, so that a refusal names what
// was met.
QString whatItIs(const QString& path, const QString& what)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return QStringLiteral("it is ") + what;
    const QString target = info.canonicalFilePath();
    return QStringLiteral("it is a link to %1, %2").arg(target.isEmpty() ? info.symLinkTarget() : target, what);
}

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 0);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why `path` was not read: "PATH is not read: REASON", or "PATH cannot be read: REASON" for a
// failure of the system.
BoundedRead refused(const QString& path, QString reason, bool failed = false)
{
    QString text = path + (failed ? QStringLiteral(" cannot be read: ") : QStringLiteral(" is not read: ")) + reason;
    return BoundedRead{std::nullopt, std::move(text), std::move(reason), false};
}

BoundedRead tooLarge(const QString& path, qint64 maxBytes)
{
    return refused(path, whatItIs(path, QStringLiteral("larger than ") + sizeText(maxBytes)));
}

// The open regular file, or the refusal (empty when the file is missing).
struct Opened {
    FileDescriptor file;
    qint64 size = 0;
    std::optional<BoundedRead> refusal;
};

// The name to open for `path` and whether a link there is followed: a link to the user's own
// file is opened at the file it leads to, without following a link there.
struct OpenName {
    QString path;
    bool followLink = false;
    std::optional<BoundedRead> refusal;
};

OpenName nameToOpen(const QString& path, Links links)
{
    if (links != Links::toOwnFile)
        return {path, links == Links::follow, std::nullopt};
    const std::optional<Result<QString>> target = ownLinkTarget(path);
    if (!target)
        return {path, false, std::nullopt};
    if (!*target)
        return {path, false, refused(path, target->error())};
    return {**target, false, std::nullopt};
}

Opened openRegular(const QString& path, Links links = Links::follow)
{
    const OpenName name = nameToOpen(path, links);
    if (name.refusal)
        return Opened{FileDescriptor(), 0, name.refusal};
    // Without O_NONBLOCK opening a FIFO waits for a writer; a regular file reads as before.
    const int noLink = name.followLink ? 0 : O_NOFOLLOW;
    Opened opened{FileDescriptor(::open(QFile::encodeName(name.path).constData(),
                                        O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noLink)),
                  0, std::nullopt};
    if (!opened.file.isOpen()) {
        const int error = errno;
        struct stat facts {};
        const QByteArray encoded = QFile::encodeName(name.path);
        if (error == ELOOP && !name.followLink && QFileInfo(name.path).isSymLink())
            opened.refusal = refused(path, whatItIs(name.path, QStringLiteral("not followed")));
        // A socket cannot be opened: it is refused by what it is, as a FIFO is.
        else if (error == ENXIO
                 && (name.followLink ? ::stat(encoded.constData(), &facts) : ::lstat(encoded.constData(), &facts)) == 0
                 && !S_ISREG(facts.st_mode) && !S_ISLNK(facts.st_mode))
            opened.refusal = refused(path, whatItIs(path, kindOf(facts.st_mode)));
        else if (error != ENOENT && error != ENOTDIR)
            opened.refusal = refused(path, systemError(error), true);
        return opened;
    }
    struct stat facts {};
    if (::fstat(opened.file.get(), &facts) != 0)
        opened.refusal = refused(path, systemError(errno), true);
    else if (!S_ISREG(facts.st_mode))
        opened.refusal = refused(path, whatItIs(path, kindOf(facts.st_mode)));
    // What a link led to must still be the user's once open.
    else if (name.path != path && facts.st_uid != ::geteuid())
        opened.refusal = refused(path, whatItIs(path, QStringLiteral("a file of another user")));
    opened.size = qint64(facts.st_size);
    if (opened.refusal)
        opened.file.close();
    return opened;
}

// Reads to the end, `limit` bytes at most; absent on a read error.
std::optional<QByteArray> readUpTo(int fd, qint64 limit, qint64 expected)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(std::clamp<qint64>(expected, 0, limit)));
    char chunk[64 * 1024];
    while (bytes.size() < limit) {
        const ssize_t got = ::read(fd, chunk, size_t(std::min<qint64>(limit - bytes.size(), qint64(sizeof chunk))));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.append(chunk, qsizetype(got));
    }
    return bytes;
}

} // namespace

BoundedRead readBounded(const QString& path, qint64 maxBytes, Links links)
{
    Opened opened = openRegular(path, links);
    if (!opened.file.isOpen())
        return opened.refusal ? std::move(*opened.refusal) : BoundedRead{};
    if (opened.size > maxBytes)
        return tooLarge(path, maxBytes);
    // The size can change while reading (and files of /proc tell none): read one byte past the cap
    // at most.
    std::optional<QByteArray> bytes = readUpTo(opened.file.get(), maxBytes + 1, opened.size);
    if (!bytes)
        return refused(path, systemError(errno), true);
    if (bytes->size() > maxBytes)
        return tooLarge(path, maxBytes);
    return BoundedRead{std::move(bytes), {}, {}, false};
}

BoundedRead readHead(const QString& path, qint64 headBytes)
{
    Opened opened = openRegular(path);
    if (!opened.file.isOpen())
        return opened.refusal ? std::move(*opened.refusal) : BoundedRead{};
    std::optional<QByteArray> bytes = readUpTo(opened.file.get(), headBytes, std::min(opened.size, headBytes));
    if (!bytes)
        return refused(path, systemError(errno), true);
    const bool cut = opened.size > bytes->size();
    return BoundedRead{std::move(bytes), {}, {}, cut};
}

BoundedRead readTail(const QString& path, qint64 tailBytes)
{
    Opened opened = openRegular(path);
    if (!opened.file.isOpen())
        return opened.refusal ? std::move(*opened.refusal) : BoundedRead{};
    const bool cut = opened.size > tailBytes;
    if (cut && ::lseek(opened.file.get(), off_t(opened.size - tailBytes), SEEK_SET) < 0)
        return refused(path, systemError(errno), true);
    std::optional<QByteArray> bytes = readUpTo(opened.file.get(), tailBytes, std::min(opened.size, tailBytes));
    if (!bytes)
        return refused(path, systemError(errno), true);
    return BoundedRead{std::move(bytes), {}, {}, cut};
}

std::optional<QByteArray> readAll(const QString& path, qint64 maxBytes, Links links)
{
    BoundedRead read = readBounded(path, maxBytes, links);
    if (!read.refusal.isEmpty())
        qCWarning(lcCommon).noquote() << read.refusal;
    return std::move(read.bytes);
}

bool standsThere(const QString& path)
{
    struct stat facts {};
    return ::lstat(QFile::encodeName(path).constData(), &facts) == 0;
}

QString notARegularFile(const QString& path, Links links)
{
    if (links == Links::toOwnFile)
        if (const std::optional<Result<QString>> target = ownLinkTarget(path))
            return *target ? QString() : target->error();
    struct stat facts {};
    if (::lstat(QFile::encodeName(path).constData(), &facts) != 0 || S_ISREG(facts.st_mode))
        return {};
    return S_ISLNK(facts.st_mode) ? whatItIs(path, QStringLiteral("not followed"))
                                  : QStringLiteral("it is ") + kindOf(facts.st_mode);
}

std::optional<Result<QString>> ownLinkTarget(const QString& path)
{
    const QFileInfo link(path);
    if (!link.isSymLink())
        return std::nullopt;
    // The whole chain of links resolved: what the last one names, itself no link.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(QFile::encodeName(path).constData(), nullptr),
                                                               &std::free);
    const int error = resolved ? 0 : errno;
    const QString target = resolved ? QFile::decodeName(resolved.get()) : QString();
    const QString named = QStringLiteral("it is a link to %1, ").arg(target.isEmpty() ? link.symLinkTarget() : target);
    struct stat facts {};
    if (error == ELOOP)
        return Result<QString>::failure(named + QStringLiteral("a loop of links"));
    if (error != 0 && error != ENOENT && error != ENOTDIR)
        return Result<QString>::failure(named + QStringLiteral("which cannot be reached: ") + systemError(error));
    if (target.isEmpty() || ::lstat(resolved.get(), &facts) != 0)
        return Result<QString>::failure(named + QStringLiteral("which does not exist"));
    if (!S_ISREG(facts.st_mode))
        return Result<QString>::failure(named + kindOf(facts.st_mode));
    if (facts.st_uid != ::geteuid())
        return Result<QString>::failure(named + QStringLiteral("a file of another user"));
    return Result<QString>::success(target);
}

} // namespace tavrin::files

#include "common/BoundedRead.h"

#include "common/CommonLog.h"
#include "common/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

QString tooLarge(const QString& path, qint64 maxBytes)
{
    return QStringLiteral("%1 is not read: %2")
        .arg(path, whatItIs(path, QStringLiteral("larger than ") + sizeText(maxBytes)));
}

BoundedRead refused(QString text)
{
    return BoundedRead{std::nullopt, std::move(text), false};
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The open regular file, or the refusal (empty when the file is missing).
struct Opened {
    FileDescriptor file;
    qint64 size = 0;
    QString refusal;
};

Opened openRegular(const QString& path, Links links = Links::follow)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK opening a FIFO waits for a writer; a regular file reads as before.
    const int noLink = links == Links::refuse ? O_NOFOLLOW : 0;
    Opened opened{
        FileDescriptor(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noLink)), 0, {}};
    if (!opened.file.isOpen()) {
        const int error = errno;
        if (error == ELOOP && links == Links::refuse && QFileInfo(path).isSymLink())
            opened.refusal =
                QStringLiteral("%1 is not read: %2").arg(path, whatItIs(path, QStringLiteral("not followed")));
        else if (error != ENOENT && error != ENOTDIR)
            opened.refusal = QStringLiteral("%1 cannot be read: %2").arg(path, systemError(error));
        return opened;
    }
    struct stat facts {};
    if (::fstat(opened.file.get(), &facts) != 0)
        opened.refusal = QStringLiteral("%1 cannot be read: %2").arg(path, systemError(errno));
    else if (!S_ISREG(facts.st_mode))
        opened.refusal = QStringLiteral("%1 is not read: %2").arg(path, whatItIs(path, kindOf(facts.st_mode)));
    opened.size = qint64(facts.st_size);
    if (!opened.refusal.isEmpty())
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
    const Opened opened = openRegular(path, links);
    if (!opened.file.isOpen())
        return refused(opened.refusal);
    if (opened.size > maxBytes)
        return refused(tooLarge(path, maxBytes));
    // The size can change while reading (and files of /proc tell none): read one byte past the cap
    // at most.
    std::optional<QByteArray> bytes = readUpTo(opened.file.get(), maxBytes + 1, opened.size);
    if (!bytes)
        return refused(QStringLiteral("%1 cannot be read: %2").arg(path, systemError(errno)));
    if (bytes->size() > maxBytes)
        return refused(tooLarge(path, maxBytes));
    return BoundedRead{std::move(bytes), {}, false};
}

BoundedRead readHead(const QString& path, qint64 headBytes)
{
    const Opened opened = openRegular(path);
    if (!opened.file.isOpen())
        return refused(opened.refusal);
    std::optional<QByteArray> bytes = readUpTo(opened.file.get(), headBytes, std::min(opened.size, headBytes));
    if (!bytes)
        return refused(QStringLiteral("%1 cannot be read: %2").arg(path, systemError(errno)));
    const bool cut = opened.size > bytes->size();
    return BoundedRead{std::move(bytes), {}, cut};
}

BoundedRead readTail(const QString& path, qint64 tailBytes)
{
    const Opened opened = openRegular(path);
    if (!opened.file.isOpen())
        return refused(opened.refusal);
    const bool cut = opened.size > tailBytes;
    if (cut && ::lseek(opened.file.get(), off_t(opened.size - tailBytes), SEEK_SET) < 0)
        return refused(QStringLiteral("%1 cannot be read: %2").arg(path, systemError(errno)));
    std::optional<QByteArray> bytes = readUpTo(opened.file.get(), tailBytes, std::min(opened.size, tailBytes));
    if (!bytes)
        return refused(QStringLiteral("%1 cannot be read: %2").arg(path, systemError(errno)));
    return BoundedRead{std::move(bytes), {}, cut};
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

QString notARegularFile(const QString& path)
{
    struct stat facts {};
    if (::lstat(QFile::encodeName(path).constData(), &facts) != 0 || S_ISREG(facts.st_mode))
        return {};
    return S_ISLNK(facts.st_mode) ? whatItIs(path, QStringLiteral("not followed"))
                                  : QStringLiteral("it is ") + kindOf(facts.st_mode);
}

} // namespace tavrin::files

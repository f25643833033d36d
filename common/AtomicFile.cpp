#include "common/AtomicFile.h"

#include "common/CommonLog.h"
#include "common/Dates.h"
#include "common/FileDescriptor.h"
#include "common/GuardedWriteError.h"
#include "common/Locations.h"
#include "common/OwnFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::files {

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    using P = QFileDevice;
    constexpr std::pair<QFileDevice::Permissions, mode_t> bits[] = {{P::ReadOwner | P::ReadUser, S_IRUSR},
                                                                    {P::WriteOwner | P::WriteUser, S_IWUSR},
                                                                    {P::ExeOwner | P::ExeUser, S_IXUSR},
                                                                    {P::ReadGroup, S_IRGRP},
                                                                    {P::WriteGroup, S_IWGRP},
                                                                    {P::ExeGroup, S_IXGRP},
                                                                    {P::ReadOther, S_IROTH},
                                                                    {P::WriteOther, S_IWOTH},
                                                                    {P::ExeOther, S_IXOTH}};
    mode_t mode = 0;
    for (const auto& [permission, bit] : bits)
        if (permissions & permission)
            mode |= bit;
    return mode;
}

bool writeWhole(int fd, const QByteArray& data)
{
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// A new file that nobody else has open; the name is unlinked when the file is not kept.
struct NewFile {
    FileDescriptor file;
    QByteArray name;
    int error = 0;

    void discard() const { ::unlink(name.constData()); }
};

// Creates `name` exclusively: never an existing file, never through a link.
NewFile createExclusively(const QByteArray& name, mode_t mode)
{
    NewFile created{
        FileDescriptor(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode)), name, 0};
    created.error = created.file.isOpen() ? 0 : errno;
    return created;
}

// The temporary of a write, beside its file so that the rename stays in one file system.
NewFile createBeside(const QString& path, mode_t mode)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    NewFile created;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = QFile::encodeName(path) + '.';
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        created = createExclusively(name, mode);
        if (created.error != EEXIST)
            break;
    }
    return created;
}

// Writes the whole of `data` to the new file, with `mode` when given, and makes it durable.
int fill(NewFile& created, const QByteArray& data, std::optional<mode_t> mode)
{
    const int fd = created.file.get();
    errno = 0;
    if ((mode && ::fchmod(fd, *mode) != 0) || !writeWhole(fd, data) || ::fsync(fd) != 0)
        return errno ? errno : EIO;
    created.file.close();
    return 0;
}

} // namespace

int openForAppending(const char* path, mode_t mode) noexcept
{
    // Without blocking, as a FIFO would block the open; a regular file appends as ever.
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat facts {};
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

FileDescriptor openForAppending(const QString& path, mode_t mode)
{
    // In the program's own folders the file is the user's alone, also one made wider before.
    if (!ownFolders::contains(path))
        return FileDescriptor(openForAppending(QFile::encodeName(path).constData(), mode));
    FileDescriptor opened(openForAppending(QFile::encodeName(path).constData(), mode & 0600));
    if (opened.isOpen())
        ownFolders::keepOwnersOnly(opened.get());
    return opened;
}

namespace {

// Why the user's file at `target`, which a link at `path` leads to, is not this record's to
// replace; empty when it is empty or holds a record of `kind`.
QString notOfKind(const QString& target, const RecordKind& kind)
{
    const BoundedRead read = readBounded(target, cap::record, Links::refuse);
    if (read.bytes && (read.bytes->trimmed().isEmpty() || (kind.holds && kind.holds(*read.bytes))))
        return {};
    const QString noun = kind.noun.isEmpty() ? QStringLiteral("this record") : kind.noun;
    return QStringLiteral("it is a link to %1, which does not hold %2").arg(target, noun);
}

} // namespace

QString notOfKindBehindLink(const QString& path, const RecordKind& kind)
{
    const std::optional<Result<QString>> target = ownLinkTarget(path);
    return target && *target ? notOfKind(**target, kind) : QString();
}

Result<void> writeAtomically(const QString& path, const QByteArray& data,
                             std::optional<QFileDevice::Permissions> permissions, Links links, const RecordKind& kind)
{
    using Outcome = Result<void>;
    // The user's link stays; the file it leads to is replaced in its own folder, when it is one
    // of this record's.
    if (links == Links::toOwnFile)
        if (const std::optional<Result<QString>> target = ownLinkTarget(path)) {
            if (!*target)
                return Outcome::failure(QStringLiteral("%1 is not written: %2").arg(path, target->error()));
            if (const QString other = notOfKind(**target, kind); !other.isEmpty())
                return Outcome::failure(QStringLiteral("%1 is not written: %2").arg(path, other));
            return writeAtomically(**target, data, permissions, Links::refuse);
        }
    const QString folder = QFileInfo(path).absolutePath();
    if (!locations::ensureDir(folder))
        return Outcome::failure(QStringLiteral("cannot create folder %1").arg(folder));
    const QByteArray name = QFile::encodeName(path);
    struct stat place {};
    const bool present = ::lstat(name.constData(), &place) == 0;
    if (!present && errno != ENOENT)
        return Outcome::failure(QStringLiteral("cannot write %1: %2").arg(path, errnoText(errno)));
    // A link is never written through, and what is no file is no store's to replace.
    if (present && !S_ISREG(place.st_mode))
        return Outcome::failure(QStringLiteral("%1 is not written: %2").arg(path, notARegularFile(path)));
    // A file its owner made read-only stays as it is, as one written in place would.
    if (present && ::access(name.constData(), W_OK) != 0)
        return Outcome::failure(QStringLiteral("cannot write %1: %2").arg(path, errnoText(errno)));
    // The file replaced keeps its mode; the temporary stays private until it has the one it keeps.
    // In the program's own folders a file is the user's alone, also one an earlier version made.
    const bool own = ownFolders::contains(path);
    const std::optional<mode_t> mode = permissions ? std::optional(modeOf(*permissions))
        : present                                  ? std::optional(mode_t(place.st_mode & (own ? 0700 : 07777)))
        : own                                      ? std::optional(mode_t(0600))
                                                   : std::nullopt;
    NewFile temporary = createBeside(path, mode ? 0600 : 0666);
    if (!temporary.file.isOpen())
        return Outcome::failure(QStringLiteral("cannot write %1: %2").arg(path, errnoText(temporary.error)));
    if (const int error = fill(temporary, data, mode)) {
        temporary.discard();
        return Outcome::failure(QStringLiteral("cannot write %1: %2").arg(path, errnoText(error)));
    }
    if (::rename(temporary.name.constData(), name.constData()) != 0) {
        const int error = errno;
        temporary.discard();
        return Outcome::failure(QStringLiteral("cannot replace %1: %2").arg(path, errnoText(error)));
    }
    return Outcome::success();
}

namespace {

// The copy's name without its number, and what follows the number.
std::pair<QString, QString> asideName(const QString& path, AsideStamp stamp, const QDateTime& at)
{
    const QString seconds = QString::number(at.toSecsSinceEpoch());
    if (stamp == AsideStamp::brokenJson) {
        const QFileInfo file(path);
        return {file.dir().filePath(file.completeBaseName() + QStringLiteral(".broken-") + seconds),
                QStringLiteral(".json")};
    }
    const QString text = stamp == AsideStamp::unixSeconds ? seconds : at.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return {path + QStringLiteral(".unreadable-") + text, QString()};
}

// What the names of earlier copies look like.
QString asidePattern(const QFileInfo& file, AsideStamp stamp)
{
    if (stamp == AsideStamp::brokenJson)
        return file.completeBaseName() + QStringLiteral(".broken-*.json");
    return file.fileName() + QStringLiteral(".unreadable-*");
}

} // namespace

namespace {

// Renames `from` to the free name `to`, never over a file that took the name meanwhile.
int renameToFreeName(const QByteArray& from, const QByteArray& to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) // a file system without the flag takes a plain rename
        return errno;
#endif
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// The bytes of `path` copied to the new file `target` with the same mode; 0 or why not.
// `facts` are those of the file the bytes are read from.
int copyBytes(const QString& path, const QString& target, const struct stat& facts, Links links)
{
    // The reader's rules: a regular file reached without a link (or through the user's own),
    // within the cap of records, which the reader holds, read without blocking. A device is not
    // even opened.
    if (!S_ISREG(facts.st_mode))
        return EINVAL;
    const BoundedRead read = readBounded(path, cap::record, links);
    if (!read.bytes)
        return EINVAL;
    NewFile copy = createExclusively(QFile::encodeName(target), 0600);
    if (!copy.file.isOpen())
        return copy.error;
    if (const int error = fill(copy, *read.bytes, mode_t(facts.st_mode & 07777))) {
        copy.discard();
        return error;
    }
    return 0;
}

} // namespace

Result<QString> copyAside(const QString& path, AsideStamp stamp, const QDateTime& at, Uncopyable uncopyable,
                          Links links, const RecordKind& kind)
{
    const QByteArray name = QFile::encodeName(path);
    // The user's link is the user's: never moved; the file it leads to is what is copied.
    const std::optional<Result<QString>> ownLink = links == Links::toOwnFile ? ownLinkTarget(path)
                                                                             : std::optional<Result<QString>>();
    if (ownLink && !*ownLink)
        return Result<QString>::failure(QStringLiteral("%1 is not copied: %2").arg(path, ownLink->error()));
    if (const QString other = ownLink ? notOfKind(**ownLink, kind) : QString(); !other.isEmpty())
        return Result<QString>::failure(QStringLiteral("%1 is not copied: %2").arg(path, other));
    struct stat facts {};
    if ((ownLink ? ::stat(QFile::encodeName(**ownLink).constData(), &facts) : ::lstat(name.constData(), &facts)) != 0)
        return Result<QString>::failure(errno == ENOENT
                                            ? QStringLiteral("%1 does not exist").arg(path)
                                            : QStringLiteral("%1 cannot be copied: %2").arg(path, errnoText(errno)));
    const auto [base, suffix] = asideName(path, stamp, at);
    QString target = base + suffix;
    // A dangling link is a name in use too.
    for (int n = 2; standsThere(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n) + suffix;
    const int copyError = copyBytes(path, target, facts, ownLink ? Links::toOwnFile : Links::refuse);
    if (copyError == 0)
        return Result<QString>::success(target);
    if (ownLink)
        return Result<QString>::failure(
            QStringLiteral("%1 is not copied: %2")
                .arg(path, copyError == EINVAL ? readBounded(path, cap::record, links).reason : errnoText(copyError)));
    if (uncopyable == Uncopyable::leaveInPlace)
        return Result<QString>::failure(
            QStringLiteral("%1 is not copied: %2")
                .arg(path, copyError == EINVAL ? QStringLiteral("the reader does not read it") : errnoText(copyError)));
    // What the reader would not read is moved aside whole: a link as the link, a FIFO as the FIFO.
    if (const int error = renameToFreeName(name, QFile::encodeName(target)))
        return Result<QString>::failure(QStringLiteral("cannot copy %1 to %2: %3")
                                            .arg(path, target, errnoText(copyError == EINVAL ? error : copyError)));
    qCWarning(lcCommon).noquote()
        << QStringLiteral("%1 could not be copied, so it was renamed to %2").arg(path, target);
    return Result<QString>::success(target);
}

Result<QString> copyAsideOnce(const QString& path, AsideStamp stamp, const QDateTime& at, Uncopyable uncopyable,
                              Links links, const RecordKind& kind)
{
    // Not even an earlier copy is named for what a link leads to that is no such record.
    if (const QString other = links == Links::toOwnFile ? notOfKindBehindLink(path, kind) : QString(); !other.isEmpty())
        return Result<QString>::failure(QStringLiteral("%1 is not copied: %2").arg(path, other));
    const std::optional<QByteArray> bytes = readBounded(path, cap::record, links).bytes;
    if (bytes) {
        const QFileInfo file(path);
        const QDir folder = file.absoluteDir();
        const QStringList copies = folder.entryList({asidePattern(file, stamp)}, QDir::Files, QDir::Name);
        for (const QString& name : copies) {
            const QString copy = folder.filePath(name);
            if (QFileInfo(copy).size() == bytes->size() && readBounded(copy, cap::record, Links::refuse).bytes == bytes)
                return Result<QString>::success(copy);
        }
    }
    return copyAside(path, stamp, at, uncopyable, links, kind);
}

QString keptAsideText(const QString& path, const QString& copy)
{
    return (standsThere(path) ? QStringLiteral("copied aside to ") : QStringLiteral("renamed to ")) + copy;
}

Result<QString> replaceUnreadable(const QString& path, const QByteArray& data,
                                  std::optional<QFileDevice::Permissions> permissions, AsideStamp stamp,
                                  const QDateTime& at, Links links, const RecordKind& kind)
{
    // A link to a file that is no such record is not written through: nothing to keep aside.
    if (const QString other = links == Links::toOwnFile ? notOfKindBehindLink(path, kind) : QString();
        !other.isEmpty()) {
        const QString refusal = QStringLiteral("%1 is not written: %2").arg(path, other);
        qCCritical(lcCommon).noquote() << refusal;
        return Result<QString>::failure(refusal);
    }
    const auto copy = copyAsideOnce(path, stamp, at, Uncopyable::renameAside, links, kind);
    if (!copy) {
        const auto refusal = GuardedWriteError::copyAsideFailed(path, copy.error());
        qCCritical(lcCommon).noquote() << QString::fromUtf8(refusal.what());
        throw refusal;
    }
    qCWarning(lcCommon).noquote() << QStringLiteral("%1 was unreadable, %2").arg(path, keptAsideText(path, *copy));
    if (const auto written = writeAtomically(path, data, permissions, links, kind); !written) {
        qCCritical(lcCommon).noquote() << QStringLiteral("%1 not replaced: %2").arg(path, written.error());
        return Result<QString>::failure(written.error());
    }
    return copy;
}

} // namespace tavrin::files

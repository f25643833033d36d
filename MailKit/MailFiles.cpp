#include "MailKit/MailFiles.h"

#include "common/AtomicFile.h"
#include "common/FileDescriptor.h"
#include "common/FileLock.h"
#include "common/GuardedWriteError.h"
#include "common/Locations.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace tavrin::mail::files {

std::optional<QByteArray> readMailFile(const QString& path)
{
    return tavrin::files::readAll(path, tavrin::files::cap::record, tavrin::files::Links::refuse);
}

Result<void> writeMailFile(const QString& path, const QByteArray& data, bool readable)
{
    if (!readable && QFileInfo::exists(path)) {
        const auto replaced = tavrin::files::replaceUnreadable(path, data, tavrin::files::ownerOnly);
        return replaced ? Result<void>::success() : Result<void>::failure(replaced.error());
    }
    return tavrin::files::writeAtomically(path, data, tavrin::files::ownerOnly);
}

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Opened for appending; read access too where the file allows it, for the look at its end.
FileDescriptor openForAppending(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    FileDescriptor file(::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.isOpen() && errno == EACCES)
        file = FileDescriptor(::open(name.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    return file;
}

// Whether the file's last byte is something other than a line feed: a line cut short.
bool endsInsideALine(int fd)
{
    struct stat info {};
    char last = '\n';
    return ::fstat(fd, &info) == 0 && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

// All of `data`, continuing after a short write (still at the end, as the lock is held).
bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

Result<void> appendMailLines(const QString& path, const QByteArray& lines)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!locations::ensureDir(folder))
        return Result<void>::failure(QStringLiteral("could not create the folder %1").arg(folder));
    const FileDescriptor file = openForAppending(path);
    if (!file.isOpen())
        return Result<void>::failure(QStringLiteral("could not open it: ") + systemError());
    if (lines.isEmpty())
        return Result<void>::success();
    // Held until the descriptor closes: the look at the last byte and the write are one step
    // for every appender.
    try {
        FileLock::lockOpenFile(file.get(), path, appendLockWait);
    } catch (const GuardedWriteError& error) {
        return Result<void>::failure(QString::fromUtf8(error.what()));
    }
    const QByteArray data = endsInsideALine(file.get()) ? '\n' + lines : lines;
    if (!writeAll(file.get(), data))
        return Result<void>::failure(QStringLiteral("could not write it: ") + systemError());
    return Result<void>::success();
}

} // namespace tavrin::mail::files

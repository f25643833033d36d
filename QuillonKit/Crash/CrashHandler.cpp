/*
 * Records an uncaught C++ exception as a line in the log, and moves the lines of a log into the
 * crash cache. install() opens the file once and shares its descriptor with the signal writer, so
 * both append to the same log. The terminate handler writes its record first and only then calls
 * the handler it replaced. drainPending() compares the log's path with the open descriptor to
 * choose between emptying and removing the file.
 */
#include "QuillonKit/Crash/CrashHandler.h"

#include "QuillonKit/Crash/CrashCache.h"
#include "QuillonKit/Crash/CrashLogLines.h"
#include "QuillonKit/Crash/CrashSignalWriter.h"
#include "QuillonKit/KitStateLog.h"
#include "QuillonKit/Storage/FileStorage.h"
#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/Locations.h"

#include <QFile>
#include <QFileInfo>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <mutex>
#include <typeinfo>

namespace tavrin::quillon::crashhandler {

namespace {

constexpr int maxExceptionFrames = 30;
constexpr qint64 maxLogBytes = qint64(64) << 20;

std::mutex installMutex;
int logFD = -1;
QString logFilePath;
std::terminate_handler previousTerminate = nullptr;

// A TAB ends the summary and a line feed ends the record, so either one inside a part would make
// parseCrashLog() split in the wrong place.
QString flattened(QString text)
{
    return text.replace(u'\t', u' ').replace(u'\n', u' ');
}

QString exceptionSummary()
{
    // Kept for exceptions not derived from std::exception: they get their type name and an empty
    // reason. With no exception in flight this is null, and the summary becomes "std::terminate:
    // ".
    const std::type_info* type = abi::__cxa_current_exception_type();
    QString reason;
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            // typeid on the reference gives the dynamic type, so a std::runtime_error is not
            // reported as a plain std::exception.
            type = &typeid(error);
            reason = QString::fromUtf8(error.what());
        } catch (...) {
        }
    }
    int status = 0;
    // Returns malloc'd memory, or null on failure, when the mangled name is used instead. Freeing
    // null below does nothing.
    char* readable = type ? abi::__cxa_demangle(type->name(), nullptr, nullptr, &status) : nullptr;
    const QString name = QString::fromUtf8(readable ? readable : (type ? type->name() : "std::terminate"));
    std::free(readable);
    return name + QStringLiteral(": ") + reason;
}

QString stackDetails()
{
    // Two slots above the limit make up for the two frames skipped below: up to 32 captured, 30
    // kept.
    void* frames[maxExceptionFrames + 2];
    const int count = backtrace(frames, maxExceptionFrames + 2);
    char** symbols = backtrace_symbols(frames, count);
    QStringList lines;
    // The first two frames are this function and the terminate handler.
    for (int i = 2; symbols && i < count && lines.size() < maxExceptionFrames; ++i)
        lines << QString::fromUtf8(symbols[i]);
    // One block holds the pointers and the strings, so a single free suffices, once the strings
    // have been copied.
    std::free(symbols);
    return lines.join(QStringLiteral(" \u23CE "));
}

[[noreturn]] void onTerminate()
{
    writeRecord(exceptionSummary(), stackDetails());
    if (previousTerminate)
        previousTerminate();
    // A terminate handler must not return; this covers an earlier handler that is absent or does
    // return.
    std::abort();
}

bool isOpenLog(const QString& path)
{
    std::lock_guard lock(installMutex);
    if (logFD < 0)
        return false;
    struct stat open {};
    struct stat named {};
    // Device and inode identify the file itself: another spelling of the path still matches, while
    // a new file under the same name does not.
    return fstat(logFD, &open) == 0 && stat(QFile::encodeName(path).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void emptyOpenLog()
{
    std::lock_guard lock(installMutex);
    if (ftruncate(logFD, 0) != 0)
        qCWarning(lcKitState) << "The crash log could not be emptied";
}

} // namespace

std::optional<QString> defaultLogPath(const QString& projectId, const std::optional<QString>& directory)
{
    const QString folder = directory.value_or(FileStorage::defaultDirectory());
    if (folder.isEmpty())
        return std::nullopt;
    locations::ensureDir(folder);
    return folder + QStringLiteral("/crash-") + FileStorage::sanitised(projectId) + QStringLiteral(".log");
}

bool install(const QString& logPath)
{
    std::lock_guard lock(installMutex);
    if (logFD >= 0)
        return true;
    // Never through a link planted at the log's name.
    const int fd = files::openForAppending(logPath, 0600).release();
    if (fd < 0)
        return false;
    // A log made by an earlier version may be readable by others: crash details stay private.
    fchmod(fd, 0600);
    // Set before the terminate handler goes in, since writeRecord() drops a record while logFD is
    // negative.
    logFD = fd;
    logFilePath = logPath;
    previousTerminate = std::set_terminate(&onTerminate);
    qvn_crash_signal_install(fd);
    return true;
}

bool installed()
{
    std::lock_guard lock(installMutex);
    return logFD >= 0;
}

void writeRecord(const QString& summary, const QString& details)
{
    // Takes no lock: this runs from the terminate handler, where waiting for installMutex could
    // block a dying process.
    const QByteArray line = (flattened(summary) + u'\t' + flattened(details) + u'\n').toUtf8();
    if (logFD >= 0) [[maybe_unused]]
        const ssize_t written = ::write(logFD, line.constData(), size_t(line.size()));
}

void drainPending(const QString& logPath, CrashCache& cache)
{
    const files::BoundedRead read = files::readBounded(logPath, maxLogBytes);
    if (!read.bytes || read.bytes->isEmpty())
        return;
    const std::optional<std::vector<CrashLogLine>> lines = parseCrashLog(*read.bytes);
    if (!lines) {
        qCWarning(lcKitState).noquote() << "The crash log" << logPath << "is no UTF-8 and stays as it is";
        return;
    }
    // The records enter the cache before the log is emptied or removed. If the process dies in
    // between, the next drain adds them again rather than finding them gone.
    for (const CrashLogLine& line : *lines)
        cache.add(line.summary, line.details);
    if (isOpenLog(logPath))
        emptyOpenLog();
    else
        QFile::remove(logPath);
}

} // namespace tavrin::quillon::crashhandler

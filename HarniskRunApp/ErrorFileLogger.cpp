/*
 * Keeps an open log file in a locked state that initialize() fills and log() writes to. Until
 * initialize() has succeeded, log() drops its lines, so it has to run first. The file object
 * writes through a descriptor that is owned separately, which makes the order of opening and
 * closing matter.
 */
#include "HarniskRunApp/ErrorFileLogger.h"

#include "HarniskRunApp/KitFiles.h"
#include "HarniskRunApp/StackTrace.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/FileDescriptor.h"
#include "common/Locations.h"

#include <QFileInfo>

namespace tavrin::runapp {

namespace {

// Moves an oversized log aside; false when the move fails.
bool rotateIfLarge(const QString& path, qint64 maxFileSize)
{
    // A file of exactly maxFileSize bytes stays in place.
    if (QFileInfo(path).size() <= maxFileSize)
        return true;
    const QString older = path + QStringLiteral(".old");
    // QFile::rename does not replace an existing file, so the older log has to go first.
    QFile::remove(older); // the rename decides
    return QFile::rename(path, older);
}

} // namespace

QString ErrorFileLogger::defaultFilePath()
{
    return kitfiles::errorLogPath();
}

ErrorFileLogger::ErrorFileLogger(QString filePath, qint64 maxFileSize)
    : m_filePath(std::move(filePath)), m_maxFileSize(maxFileSize)
{
}

void ErrorFileLogger::initialize()
{
    m_state.withLock([this](FileState& state) {
        // Clearing the state before anything can fail means that each early return below leaves
        // the logger inactive, also on a second call.
        state.initialized = false;
        // The file goes before the descriptor it writes through, as it does on destruction.
        state.file.reset();
        state.descriptor.close();
        if (!locations::ensureDir(QFileInfo(m_filePath).absolutePath()))
            return;
        if (QFileInfo::exists(m_filePath) && !rotateIfLarge(m_filePath, m_maxFileSize))
            return;
        // Never through a link planted at the log's name.
        FileDescriptor opened = files::openForAppending(m_filePath);
        auto file = std::make_unique<QFile>(m_filePath);
        if (!opened.isOpen()
            || !file->open(opened.get(), QIODevice::WriteOnly | QIODevice::Append, QFileDevice::DontCloseHandle))
            return;
        // The state takes over both objects only once both are open, so it never holds half of the
        // pair.
        state.descriptor = std::move(opened);
        state.file = std::move(file);
        state.initialized = true;
    });
}

bool ErrorFileLogger::isActive()
{
    return m_state.withLock([](FileState& state) { return state.initialized && state.file; });
}

void ErrorFileLogger::log(const ErrorEntry& entry)
{
    // The text is built before the lock is taken, which keeps other threads waiting only for the
    // write itself.
    const QByteArray bytes = line(entry).toUtf8();
    m_state.withLock([&bytes](FileState& state) {
        if (!state.initialized || !state.file)
            return;
        // A failed append (disk full, file gone) drops the line; the program goes on.
        state.file->write(bytes);
        // Hands the line to the system at once, so it does not sit in QFile's buffer if the
        // process dies.
        state.file->flush();
    });
}

QString ErrorFileLogger::line(const ErrorEntry& entry)
{
    return QStringLiteral("[") + dates::toIso8601(entry.firstSeen) + QStringLiteral("] [") + enumToString(entry.source)
        + QStringLiteral("] ") + entry.errorType + QStringLiteral(": ") + shortened(entry.error, 200)
        + QStringLiteral(" (count: ") + QString::number(entry.count) + QStringLiteral(") ")
        + keptStackLines(entry.stackTrace).mid(0, 3).join(QStringLiteral(" | ")) + QLatin1Char('\n');
}

} // namespace tavrin::runapp

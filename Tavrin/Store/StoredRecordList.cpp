/*
 * Connects a record file with the status line, the log and a file watcher. Loads and saves are
 * reported here after they have run, and each report also renews the watches, since a write may
 * have created or replaced the file. A watcher signal reaches the caller's callback only when the
 * record file finds that it changed.
 */
#include "Tavrin/Store/StoredRecordList.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "common/WibbeltLogger.h"

#include <QFileInfo>

namespace tavrin {

StoredRecordList::StoredRecordList(WibbeltStore& store, QString path, QString noun, QString logName,
                                   const QLoggingCategory& log)
    : m_store(store), m_file(std::move(path)), m_noun(std::move(noun)), m_logName(std::move(logName)), m_log(log)
{
}

void StoredRecordList::watch(std::function<void()> changed)
{
    m_watcher = std::make_unique<QFileSystemWatcher>();
    // An atomic write replaces the file, and the watch on the old one ends: the folder's
    // change finds the new one and watches it again.
    const auto check = [this, changed = std::move(changed)] {
        // Comes before the comparison, so a replaced file is watched again even if it turns out
        // unchanged.
        keepWatching();
        if (m_file.changedSince())
            changed();
    };
    // The watcher is also the context object, so both connections end with it.
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(), check);
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(), check);
    keepWatching();
}

void StoredRecordList::keepWatching()
{
    // The reports call this too, also when watch() was never called.
    if (!m_watcher)
        return;
    const QString folder = QFileInfo(m_file.path()).absolutePath();
    // A folder or file that is not there yet is watched once a write made it.
    if (QFileInfo(folder).isDir() && !m_watcher->directories().contains(folder))
        m_watcher->addPath(folder);
    // The watcher drops a removed file from files(), so a replacement at the same path is added
    // anew.
    if (QFileInfo(m_file.path()).isFile() && !m_watcher->files().contains(m_file.path()))
        m_watcher->addPath(m_file.path());
}

void StoredRecordList::reportLoad(const RecordFile::Report& report)
{
    keepWatching();
    // A clean load thus clears the problem an earlier load left behind.
    m_problem.reset();
    if (report.clean())
        return;
    const QString summary = QFileInfo(m_file.path()).fileName() + QStringLiteral(": ") + report.summary();
    // The log gets each problem in full, the status line only the summary.
    WibbeltLogger::write(m_log, QtWarningMsg,
                         summary + QStringLiteral(" — ") + report.problems.join(QStringLiteral("; ")));
    m_problem = QStringLiteral("⚠️ ") + m_noun + QStringLiteral(" file: ") + report.summary();
    m_store.setStatusMessage(*m_problem);
}

bool StoredRecordList::reportSave(const Result<void>& written)
{
    // Done whatever the result; m_problem, unlike in reportLoad, is left alone.
    keepWatching();
    if (written)
        return true;
    m_store.setStatusMessage(QStringLiteral("⚠️ ") + m_noun + QStringLiteral(" not saved (") + written.error()
                             + QLatin1Char(')'));
    WibbeltLogger::write(m_log, QtCriticalMsg, m_logName + QStringLiteral(" save: ") + written.error());
    return false;
}

} // namespace tavrin

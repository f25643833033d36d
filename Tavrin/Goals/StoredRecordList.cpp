#include "Tavrin/Goals/StoredRecordList.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "common/StatusText.h"

#include <QFileInfo>

namespace tavrin {

StoredRecordList::StoredRecordList(WibbeltStore& store, QString path, QString noun, const QLoggingCategory& log)
    // The goals and the to-dos are the user's own records, kept where the user links them.
    : m_store(store),
      m_file(std::move(path), files::AsideStamp::unixSeconds, {}, files::Links::toOwnFile),
      m_noun(std::move(noun)),
      m_log(log)
{
}

void StoredRecordList::watch(std::function<void()> changed)
{
    m_watcher = std::make_unique<QFileSystemWatcher>();
    // An atomic write replaces the file, and the watch on the old one ends: the folder's
    // change finds the new one and watches it again.
    const auto check = [this, changed = std::move(changed)] {
        keepWatching();
        if (m_file.changedSince())
            changed();
    };
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(), check);
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(), check);
    keepWatching();
}

void StoredRecordList::keepWatching()
{
    if (!m_watcher)
        return;
    const QFileInfo file(m_file.path());
    QStringList folders{file.absolutePath()};
    // A link the user keeps here leads to the file in a folder of its own, where it is replaced.
    if (file.isSymLink() && !file.canonicalFilePath().isEmpty())
        folders << QFileInfo(file.canonicalFilePath()).absolutePath();
    // A folder or file that is not there yet is watched once a write made it.
    for (const QString& folder : folders)
        if (QFileInfo(folder).isDir() && !m_watcher->directories().contains(folder))
            m_watcher->addPath(folder);
    if (file.isFile() && !m_watcher->files().contains(m_file.path()))
        m_watcher->addPath(m_file.path());
}

void StoredRecordList::reportLoad(const RecordFile::Report& report)
{
    keepWatching();
    m_problem.reset();
    if (report.clean())
        return;
    const QString problem = m_noun + QStringLiteral(" file: ") + report.summary();
    m_store.reportFailure(m_log, problem,
                          QFileInfo(m_file.path()).fileName() + QStringLiteral(": ") + report.summary()
                              + QStringLiteral(" — ") + report.problems.join(QStringLiteral("; ")));
    m_problem = statusText::failure(problem);
}

Result<void> StoredRecordList::reportSave(Result<void> written)
{
    keepWatching();
    m_saveProblem.reset();
    if (written)
        return written;
    const QString problem = statusText::notSavedPhrase(m_noun, written.error());
    m_store.reportFailure(m_log, problem, {}, QtCriticalMsg);
    m_saveProblem = statusText::failure(problem);
    return written;
}

} // namespace tavrin

#include "Tavrin/Goals/StoredRecordList.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "common/StatusText.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin {

namespace {

// The copies an earlier reading kept aside beside `path` (RecordFile's, stamped in unix seconds),
// named with how to take back what they hold; absent when there is none.
std::optional<QString> asideNoteOf(const QString& path, const QString& noun)
{
    const QFileInfo file(path);
    const QStringList copies = file.absoluteDir().entryList({file.fileName() + QStringLiteral(".unreadable-*")},
                                                            QDir::Files, QDir::Name);
    if (copies.isEmpty())
        return std::nullopt;
    return statusText::caution(
        noun + QStringLiteral(" an earlier reading could not read are kept in ") + copies.last()
        + (copies.size() > 1 ? QStringLiteral(" (and %1 more)").arg(copies.size() - 1) : QString())
        + QStringLiteral(" beside ") + file.fileName()
        + QStringLiteral(": copy its entries back into that file to take them back, or remove the copy"));
}

} // namespace

StoredRecordList::StoredRecordList(WibbeltStore& store, QString path, QString noun, const QLoggingCategory& log,
                                   files::RecordKind kind)
    // The goals and the to-dos are the user's own records, kept where the user links them.
    : m_store(store),
      m_file(std::move(path), files::AsideStamp::unixSeconds, {}, files::Links::toOwnFile, std::move(kind)),
      m_noun(std::move(noun)),
      m_log(log)
{
}

QStringList StoredRecordList::notices() const
{
    QStringList said;
    for (const std::optional<QString>* notice : {&m_problem, &m_saveProblem, &m_asideNote})
        if (*notice)
            said << **notice;
    return said;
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
    m_asideNote.reset();
    if (report.clean()) {
        m_asideNote = asideNoteOf(m_file.path(), m_noun);
        return;
    }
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

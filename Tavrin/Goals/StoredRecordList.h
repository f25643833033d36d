#pragma once

// The store's side of a record list file (the goals, the to-dos): loads and saves through
// RecordFile and tells the user what went wrong. What a load could not read shows as
// "⚠️ <Noun> file: …", a failed write as "⚠️ <Noun> not saved (…)"; both are reported as the
// store reports a failure, so they go to the log too.
// The user may edit the file by hand: the list notices a change on disk (watch, changedSince)
// so that the store reads it again before its next write. GUI thread only.

#include "common/RecordFile.h"

#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include <vector>

namespace tavrin {

class WibbeltStore;

class StoredRecordList final {
    Q_DISABLE_COPY_MOVE(StoredRecordList)

public:
    // `noun` as the status line and the log name the records ("Goals"), `log` the owning
    // feature's logging category, `kind` what a file must hold for the user's link to it to be
    // written through (RecordFile::listOf).
    StoredRecordList(WibbeltStore& store, QString path, QString noun, const QLoggingCategory& log,
                     files::RecordKind kind);

    const QString& path() const { return m_file.path(); }
    // What the last load could not read, as the status line said it ("⚠️ Goals file: …"), for
    // the list to keep showing; absent after a clean load.
    const std::optional<QString>& problem() const { return m_problem; }
    // What the last write could not store, as the status line said it ("⚠️ Goals not saved (…)"),
    // for the list to keep showing until a write succeeds: the changes since are in memory only.
    const std::optional<QString>& saveProblem() const { return m_saveProblem; }
    // After a clean load, the copies an earlier reading set aside beside the file (an older build
    // could not read it): what they hold is not in the list, so the list names them and how to
    // take it back. Absent when there is none.
    const std::optional<QString>& asideNote() const { return m_asideNote; }
    // What every page that shows the records says above them, in this order: the problem, the
    // save problem and the set-aside note, those there are.
    QStringList notices() const;

    template <typename Record>
    std::vector<Record> load()
    {
        RecordFile::Report report;
        std::vector<Record> records = m_file.load<Record>(report);
        reportLoad(report);
        return records;
    }

    // True when someone else changed the file since this list last read or wrote it.
    bool changedSince() const { return m_file.changedSince(); }
    // Calls `changed` when the file changes on disk by another hand (an editor, another
    // program), also when it is replaced or removed; this list's own writes do not call it.
    void watch(std::function<void()> changed);

    // A failure when the file was not written (already reported); the list in memory is the
    // caller's to keep.
    template <typename Record>
    Result<void> save(const std::vector<Record>& records)
    {
        return reportSave(m_file.save(records));
    }

private:
    // Watches the folder and the file, as far as they exist now.
    void keepWatching();
    void reportLoad(const RecordFile::Report& report);
    Result<void> reportSave(Result<void> written);

    WibbeltStore& m_store;
    RecordFile m_file;
    QString m_noun;
    const QLoggingCategory& m_log;
    std::optional<QString> m_problem;
    std::optional<QString> m_saveProblem;
    std::optional<QString> m_asideNote;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
};

} // namespace tavrin

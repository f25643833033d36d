#pragma once

// The store's side of a record list file (the goals, the to-dos): loads and saves through
// RecordListFile and tells the user what went wrong. What a load could not read shows as
// "⚠️ <Noun> file: …", a failed write as "⚠️ <Noun> not saved (…)"; both go to the log too.
// GUI thread only.

#include "Tavrin/Goals/RecordListFile.h"

#include <QString>

#include <vector>

namespace tavrin {

class WibbeltStore;

class StoredRecordList final {
    Q_DISABLE_COPY_MOVE(StoredRecordList)

public:
    // `noun` as the status line names the records ("Goals"), `logName` as the log does ("goals").
    StoredRecordList(WibbeltStore& store, QString path, QString noun, QString logName);

    const QString& path() const { return m_file.path(); }

    template <typename Record>
    std::vector<Record> load()
    {
        RecordListFile::Report report;
        std::vector<Record> records = m_file.load<Record>(report);
        reportLoad(report);
        return records;
    }

    // False when the file was not written; the list in memory is the caller's to keep.
    template <typename Record>
    bool save(const std::vector<Record>& records)
    {
        return reportSave(m_file.save(records));
    }

private:
    void reportLoad(const RecordListFile::Report& report);
    bool reportSave(const Result<void>& written);

    WibbeltStore& m_store;
    RecordListFile m_file;
    QString m_noun;
    QString m_logName;
};

} // namespace tavrin

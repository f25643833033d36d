#pragma once

// A JSON file that holds one array of records (the goals, the to-dos), read element by
// element: an element that does not decode is skipped and reported instead of costing the
// rest. Whenever anything of the file could not be read, the file is copied aside before the
// next write replaces it, and no write replaces it while no copy could be kept. Writes are
// atomic, so a reader in another program sees the old or the new file, never a partial one.

#include "common/Json.h"
#include "common/Result.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

class RecordListFile final {
public:
    // What a load could not read, for the log and the status line.
    struct Report {
        qsizetype skipped = 0; // elements that did not decode
        bool unreadable = false; // the file as a whole: unreadable bytes, not JSON, not an array
        QStringList problems; // why, one line per element or for the file
        QString keptAs; // the copy aside, when one was made
        QString copyError; // why no copy could be made

        bool clean() const { return !unreadable && skipped == 0; }
        // "2 unreadable entries skipped, kept as …" and the like; empty when clean.
        QString summary() const;
    };

    explicit RecordListFile(QString path);

    const QString& path() const { return m_path; }
    // True while the file on disk holds what the last load could not read and no copy of it
    // exists: every write is refused then, until a copy can be made.
    bool guarded() const { return m_guarded; }
    // True when the file holds something else than what the last load read or the last save
    // wrote: someone changed it by hand or another program wrote it. A file that is gone is
    // no change (the next save writes it again).
    bool changedSince() const;

    // Absent or empty file: no records and a clean report.
    template <typename Record>
    std::vector<Record> load(Report& report)
    {
        std::vector<Record> records;
        const QJsonArray elements = readArray(report);
        for (qsizetype i = 0; i < elements.size(); ++i) {
            try {
                records.push_back(Record::fromJson(elements.at(i)));
            } catch (const json::DecodeError& error) {
                ++report.skipped;
                report.problems << QStringLiteral("entry %1: %2").arg(i + 1).arg(QString::fromUtf8(error.what()));
            }
        }
        keepAsideIfNeeded(report);
        return records;
    }

    template <typename Record>
    Result<void> save(const std::vector<Record>& records)
    {
        QJsonArray array;
        for (const Record& record : records)
            array.append(record.toJson());
        return write(Record::fileBytes(array));
    }

private:
    QJsonArray readArray(Report& report);
    void keepAsideIfNeeded(Report& report);
    Result<void> write(const QByteArray& data);

    QString m_path;
    bool m_guarded = false;
    // The bytes last read or written; absent for a file that was not there.
    std::optional<QByteArray> m_known;
};

} // namespace tavrin

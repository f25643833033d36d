#pragma once

// A JSON file that holds stored records: one array of them (the goals, the to-dos), read
// element by element so that an element that does not decode, or holds text that is not UTF-8,
// is skipped and reported instead of costing the rest, or one whole record (the PARA book, the calibration, the cost
// book, the resonances). Whenever anything of the file could not be read, the file is copied aside before the next
// write replaces it, and no write replaces it while no copy could be kept. Writes are atomic, so a reader in another
// program sees the old or the new file, never a partial one.

#include "common/AtomicFile.h"
#include "common/Json.h"
#include "common/Result.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <concepts>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

class RecordFile final {
public:
    // What a load could not read, for the log and the status line.
    struct Report {
        qsizetype skipped = 0; // elements that did not decode
        bool unreadable = false; // the file as a whole: unreadable bytes, not JSON, not its form
        QStringList problems; // why, one line per element or for the file
        QString keptAs; // the copy aside, when one was made
        QString copyError; // why no copy could be made

        bool clean() const { return !unreadable && skipped == 0; }
        // One element that did not decode, and why.
        void skip(const QString& problem)
        {
            ++skipped;
            problems << problem;
        }
        // "2 unreadable entries skipped, kept as …" and the like; empty when clean.
        QString summary() const;
    };

    // `stamp` names the copies aside; `clock` gives the time they name (the current time
    // when none is given); `links` whether the file is read and written through a link
    // (Links::toOwnFile for the user's own records), else a link there is unreadable.
    // `kind` says what the file holds, for a link of the user's to be written through only to a
    // file that holds such a record (listOf, recordOf) or nothing.
    explicit RecordFile(QString path, files::AsideStamp stamp = files::AsideStamp::unixSeconds,
                        std::function<QDateTime()> clock = {}, files::Links links = files::Links::refuse,
                        files::RecordKind kind = {});

    // A list of `Record`s, as load reads it: a list document, empty or with an entry that decodes.
    template <typename Record>
    static files::RecordKind listOf(QString noun)
    {
        return {std::move(noun), [](const QByteArray& bytes) {
                    Report report;
                    const auto elements = entries(bytes, report);
                    if (report.unreadable)
                        return false;
                    return elements.empty() || std::any_of(elements.begin(), elements.end(), [](const auto& element) {
                               try {
                                   Record::fromJson(element.second);
                                   return true;
                               } catch (const json::DecodeError&) {
                                   return false;
                               }
                           });
                }};
    }
    // One record, the whole document: an object whose every member `owns` names, so that nothing
    // in it is another program's, and that `decode` reads without throwing json::DecodeError.
    static files::RecordKind recordOf(QString noun, std::function<bool(const QString& member)> owns,
                                      std::function<void(const QJsonValue&)> decode);

    // What a load could not read is copied aside only before the next write replaces it, not at
    // the load: a file nobody writes over stays alone.
    void keepAsideBeforeWriting() { m_asideBeforeWriting = true; }

    const QString& path() const { return m_path; }
    // True while the file on disk holds what the last load could not read and no copy of it
    // exists: every write is refused then, until a copy can be made.
    bool guarded() const { return m_guarded; }
    // True when the file holds something else than what the last load read or the last save
    // wrote: someone changed it by hand or another program wrote it. A file that is gone is
    // no change (the next save writes it again).
    bool changedSince() const;

    // A list: absent or empty file gives no records and a clean report.
    template <typename Record>
    std::vector<Record> load(Report& report)
    {
        std::vector<Record> records;
        for (const auto& [number, element] : readEntries(report)) {
            try {
                records.push_back(Record::fromJson(element));
            } catch (const json::DecodeError& error) {
                report.skip(QStringLiteral("entry %1: %2").arg(number).arg(QString::fromUtf8(error.what())));
            }
        }
        keepAsideIfNeeded(report);
        return records;
    }

    // Through the record's own writer of the whole list where it has one, else through a document.
    template <typename Record>
    Result<void> save(const std::vector<Record>& records)
    {
        if constexpr (requires {
                          {
                              Record::fileBytes(records)
                              } -> std::same_as<QByteArray>;
                      }) {
            return write(Record::fileBytes(records));
        } else {
            QJsonArray array;
            for (const Record& record : records)
                array.append(record.toJson());
            return write(Record::fileBytes(array));
        }
    }

    // One record, the whole document, through `decode` (throwing json::DecodeError): absent
    // when the file is missing, or unreadable or empty (the report says so).
    template <typename Record>
    std::optional<Record> loadRecord(Report& report, const std::function<Record(const QJsonValue&)>& decode)
    {
        return loadRecord<Record>(report,
                                  std::function<Record(const QJsonValue&, Report&)>(
                                      [&decode](const QJsonValue& value, Report&) { return decode(value); }));
    }

    // The same for a record read entry by entry: `decode` reports each entry it leaves out
    // (Report::skip), and the file is kept aside as for a list with skipped elements.
    template <typename Record>
    std::optional<Record> loadRecord(Report& report, const std::function<Record(const QJsonValue&, Report&)>& decode)
    {
        std::optional<Record> record;
        if (const std::optional<QJsonValue> document = readDocument(report)) {
            try {
                record = decode(*document, report);
            } catch (const json::DecodeError& error) {
                report.unreadable = true;
                report.problems << QString::fromUtf8(error.what());
            }
        } else if (m_known && !report.unreadable) {
            // An empty file holds no record: it was cut short.
            report.unreadable = true;
            report.problems << QStringLiteral("empty");
        }
        keepAsideIfNeeded(report);
        return record;
    }

    // The elements of a list document with their numbers (from 1), read as a list file is, for a
    // reader that reads the bytes itself and writes nothing: those holding text that is not UTF-8
    // are skipped in the report, and a document that is no list is unreadable there.
    static std::vector<std::pair<qsizetype, QJsonValue>> entries(const QByteArray& bytes, Report& report);

    // Replaces the file; while it is guarded, only once a copy of it is kept.
    Result<void> write(const QByteArray& data);

    // Replaces a file this object has not read as it is now (never, or another hand changed
    // it since): it is read through `decode` first, so that one that is unreadable is copied
    // aside (the report says so) before anything replaces it.
    template <typename Record>
    Result<void> saveRecord(const QByteArray& data, Report& report,
                            const std::function<Record(const QJsonValue&)>& decode)
    {
        if (changedSince())
            loadRecord<Record>(report, decode);
        return write(data);
    }

private:
    // With `marker`, a document whose only fault is text that is not UTF-8 is read with that text
    // replaced by the marker it names.
    std::optional<QJsonValue> readDocument(Report& report, std::optional<QChar>* marker = nullptr);
    // The elements of the list with their numbers (from 1); those holding text that is not UTF-8
    // are skipped in the report.
    std::vector<std::pair<qsizetype, QJsonValue>> readEntries(Report& report);
    // `marker`: the one that stands for text that is not UTF-8 in `document`, when it holds any.
    static std::vector<std::pair<qsizetype, QJsonValue>> listEntries(const QJsonValue& document,
                                                                     std::optional<QChar> marker, Report& report);
    void keepAsideIfNeeded(Report& report);
    QDateTime now() const;

    QString m_path;
    files::AsideStamp m_stamp;
    std::function<QDateTime()> m_clock;
    files::Links m_links;
    files::RecordKind m_kind;
    bool m_guarded = false;
    bool m_asideBeforeWriting = false;
    // The bytes last read or written; absent for a file that was not there.
    std::optional<QByteArray> m_known;
};

} // namespace tavrin

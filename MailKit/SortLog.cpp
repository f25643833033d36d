/*
 * Writes entries as lines at the end of a file and derives all state by reading that file again.
 * schonEinsortiert() and laeufe() both build on entries(), so a damaged line is missing from both
 * in the same way. Nothing is rewritten: a failed move or an undone run is expressed by a further
 * line, which the readers weigh against the sort lines.
 */
#include "MailKit/SortLog.h"

#include "MailKit/MailFileError.h"
#include "MailKit/MailFiles.h"
#include "common/Dates.h"
#include "common/Json.h"

#include <QHash>
#include <QJsonDocument>

#include <algorithm>

namespace tavrin::mail {

namespace {

// The run id is part of the key so that an abort cancels the sort line of its own run alone: a
// mail aborted in one run and sorted in another still counts as sorted.
QString runMailKey(const SortLogEntry& entry)
{
    return entry.lauf + u'|' + entry.konto + u':' + QString::number(entry.uid);
}

SortLauf startedRun(const SortLogEntry& entry)
{
    SortLauf run;
    run.id = entry.lauf;
    // A run id that parses as ISO 8601 gives the run's time; failing that, the entry's own time is
    // used, and then the current time.
    run.zeit = dates::parseIso8601(entry.lauf).value_or(dates::parseIso8601(entry.zeit).value_or(dates::now()));
    return run;
}

} // namespace

std::vector<SortLogEntry> SortLog::entries() const
{
    std::vector<SortLogEntry> out;
    const auto bytes = files::readMailFile(m_path);
    // A file that cannot be read yields an empty log instead of an error.
    if (!bytes)
        return out;
    const QList<QByteArray> lines = bytes->split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError)
            continue;
        try {
            // Valid JSON that is not an object arrives here as an empty object, which fromJson
            // rejects for its missing keys.
            out.push_back(SortLogEntry::fromJson(document.object()));
        } catch (const json::DecodeError&) {
            // A damaged line is skipped; the rest of the log still counts.
        }
    }
    return out;
}

void SortLog::append(const std::vector<SortLogEntry>& entries) const
{
    QByteArray lines;
    // The closing line feed lets the next append start on a fresh line; entries() skips the empty
    // piece it leaves at the end.
    for (const SortLogEntry& entry : entries)
        lines += entry.toLine() + '\n';
    const auto appended = files::appendMailLines(m_path, lines);
    if (!appended)
        throw MailFileError(QStringLiteral("The sort log %1 could not be written: %2").arg(m_path, appended.error()));
}

QSet<QString> SortLog::schonEinsortiert() const
{
    // Aborts are collected in a pass of their own because an abort line can follow the sort line
    // it cancels.
    const std::vector<SortLogEntry> all = entries();
    QSet<QString> aborted;
    for (const SortLogEntry& entry : all)
        if (entry.isAbort())
            aborted.insert(runMailKey(entry));
    QSet<QString> sorted;
    for (const SortLogEntry& entry : all)
        if (entry.isSortLine() && !aborted.contains(runMailKey(entry)))
            sorted.insert(entry.konto + u':' + QString::number(entry.uid));
    return sorted;
}

std::vector<SortLauf> SortLog::laeufe() const
{
    std::vector<SortLauf> runs;
    // Holds positions rather than pointers, since push_back may move the runs in memory.
    QHash<QString, size_t> indexById;
    for (const SortLogEntry& entry : entries()) {
        if (entry.isAbort())
            continue;
        auto found = indexById.constFind(entry.lauf);
        if (found == indexById.constEnd()) {
            found = indexById.insert(entry.lauf, runs.size());
            runs.push_back(startedRun(entry));
        }
        SortLauf& run = runs[*found];
        // A marker flags its run but is not a mail, so it must not reach the counts below.
        if (entry.isUndoMarker()) {
            run.zurueckgeholt = true;
            continue;
        }
        ++run.anzahl;
        ++run.labels[entry.label];
        if (!run.konten.contains(entry.konto))
            run.konten.append(entry.konto);
    }
    std::reverse(runs.begin(), runs.end());
    return runs;
}

} // namespace tavrin::mail

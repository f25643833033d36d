/*
 * Splits git's NUL-separated output into records and turns them into entries in the same order. It
 * is all or nothing: one malformed record or unreadable name gives up the whole listing instead of
 * returning a part of it.
 */
#include "Tavrin/DevSpace/GitStatusListing.h"

#include <QList>
#include <QStringView>

namespace tavrin::GitStatusListing {

namespace {

bool statusLetter(QChar letter)
{
    return QStringView(u" MTADRCU?!").contains(letter);
}

bool readableName(QStringView name)
{
    return !name.isEmpty() && !name.contains(QChar::ReplacementCharacter);
}

} // namespace

std::optional<std::vector<Entry>> read(const QString& output)
{
    // Empty output still splits into one empty piece, so back() has an element to look at and the
    // result is an empty list, not nullopt.
    QList<QStringView> records = QStringView(output).split(u'\0');
    // Every record ends with NUL, so the last piece is the empty rest after it.
    if (records.back().isEmpty())
        records.pop_back();
    std::vector<Entry> entries;
    for (qsizetype at = 0; at < records.size(); ++at) {
        const QStringView record = records[at];
        if (record.size() < 4 || record[2] != u' ' || !statusLetter(record[0]) || !statusLetter(record[1]))
            return std::nullopt;
        Entry entry{record[0], record[1], record.mid(3).toString(), std::nullopt};
        if (!readableName(entry.path))
            return std::nullopt;
        const bool moved = entry.index == u'R' || entry.index == u'C' || entry.worktree == u'R'
            || entry.worktree == u'C';
        if (moved) {
            // Advancing `at` here consumes the origin, which would otherwise be parsed as a status
            // record in the next round. A rename at the very end without its origin is refused.
            if (++at >= records.size() || !readableName(records[at]))
                return std::nullopt;
            entry.origin = records[at].toString();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace tavrin::GitStatusListing

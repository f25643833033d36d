/*
 * Reads and writes the file's bytes around two pieces of shared state: the bytes last known and
 * the guard. A load first resets both, then sets the guard if broken content could not be copied
 * aside. A write checks the guard before replacing anything, and updates the known bytes only once
 * it succeeds, which keeps the change check truthful.
 */
#include "Tavrin/Goals/RecordListFile.h"

#include "common/AtomicFile.h"
#include "common/GuardedWriteError.h"

#include <QFileInfo>

namespace tavrin {

QString RecordListFile::Report::summary() const
{
    if (clean())
        return {};
    QString text = unreadable ? QStringLiteral("file unreadable")
                              : (skipped == 1 ? QStringLiteral("1 unreadable entry skipped")
                                              : QStringLiteral("%1 unreadable entries skipped").arg(skipped));
    if (!keptAs.isEmpty())
        text += QStringLiteral(", kept as ") + QFileInfo(keptAs).fileName();
    else
        text += QStringLiteral(", no copy kept, so it is not overwritten (") + copyError + QLatin1Char(')');
    return text;
}

RecordListFile::RecordListFile(QString path) : m_path(std::move(path))
{
}

bool RecordListFile::changedSince() const
{
    // A file gone is no change to take over: the list in memory writes it again.
    if (!QFileInfo::exists(m_path))
        return false;
    // Compares content, not timestamps, so rewriting the same bytes is no change. A file that
    // appeared after a load found none does count as one.
    return files::readAll(m_path) != m_known;
}

QJsonArray RecordListFile::readArray(Report& report)
{
    m_guarded = false;
    m_known.reset();
    if (!QFileInfo::exists(m_path))
        return {};
    const auto bytes = files::readAll(m_path);
    // Remembered before parsing, so a broken file that stays as it is does not look changed at
    // every check.
    m_known = bytes;
    if (!bytes) {
        report.unreadable = true;
        report.problems << QStringLiteral("cannot be read");
        return {};
    }
    // Whitespace alone counts as an empty list, so the report stays clean and no copy is made.
    if (bytes->trimmed().isEmpty())
        return {};
    try {
        const QJsonValue document = json::parseValue(*bytes);
        if (document.isArray())
            return document.toArray();
        report.problems << QStringLiteral("not a list");
    } catch (const json::DecodeError& error) {
        report.problems << QString::fromUtf8(error.what());
    }
    report.unreadable = true;
    return {};
}

void RecordListFile::keepAsideIfNeeded(Report& report)
{
    if (report.clean())
        return;
    const auto copy = files::copyAsideOnce(m_path, files::AsideStamp::unixSeconds);
    if (copy) {
        report.keptAs = *copy;
        return;
    }
    report.copyError = copy.error();
    // Without a copy the file holds the only trace of the unread entries, so writes must not
    // simply replace it.
    m_guarded = true;
}

Result<void> RecordListFile::write(const QByteArray& data)
{
    if (m_guarded && !QFileInfo::exists(m_path))
        m_guarded = false; // nothing left to protect
    if (!m_guarded) {
        const Result<void> written = files::writeAtomically(m_path, data);
        if (written)
            m_known = data;
        return written;
    }
    try {
        // The guarded path goes through the replacement that deals with unreadable files. Failure
        // by result or by exception returns before the guard is lifted, so the next write takes
        // this path again.
        const auto replaced = files::replaceUnreadable(m_path, data, std::nullopt, files::AsideStamp::unixSeconds);
        if (!replaced)
            return Result<void>::failure(replaced.error());
    } catch (const GuardedWriteError& error) {
        return Result<void>::failure(QString::fromUtf8(error.what()));
    }
    m_guarded = false;
    m_known = data;
    return Result<void>::success();
}

} // namespace tavrin

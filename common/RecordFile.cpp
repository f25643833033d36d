#include "common/RecordFile.h"

#include "common/GuardedWriteError.h"

#include <QFileInfo>

namespace tavrin {

QString RecordFile::Report::summary() const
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

RecordFile::RecordFile(QString path, files::AsideStamp stamp, std::function<QDateTime()> clock)
    : m_path(std::move(path)), m_stamp(stamp), m_clock(std::move(clock))
{
}

QDateTime RecordFile::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

bool RecordFile::changedSince() const
{
    // A file gone is no change to take over: the list in memory writes it again.
    if (!QFileInfo::exists(m_path))
        return false;
    return files::readAll(m_path, files::cap::record) != m_known;
}

std::optional<QJsonValue> RecordFile::readDocument(Report& report)
{
    m_guarded = false;
    m_known.reset();
    if (!QFileInfo::exists(m_path))
        return std::nullopt;
    const auto bytes = files::readAll(m_path, files::cap::record);
    m_known = bytes;
    if (!bytes) {
        report.unreadable = true;
        report.problems << QStringLiteral("cannot be read");
        return std::nullopt;
    }
    if (bytes->trimmed().isEmpty())
        return std::nullopt;
    try {
        return json::parseValue(*bytes);
    } catch (const json::DecodeError& error) {
        report.unreadable = true;
        report.problems << QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

QJsonArray RecordFile::readArray(Report& report)
{
    const std::optional<QJsonValue> document = readDocument(report);
    if (!document || document->isArray())
        return document ? document->toArray() : QJsonArray();
    report.unreadable = true;
    report.problems << QStringLiteral("not a list");
    return {};
}

void RecordFile::keepAsideIfNeeded(Report& report)
{
    if (report.clean())
        return;
    const auto copy = files::copyAsideOnce(m_path, m_stamp, now());
    if (copy) {
        report.keptAs = *copy;
        return;
    }
    report.copyError = copy.error();
    m_guarded = true;
}

Result<void> RecordFile::write(const QByteArray& data)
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
        const auto replaced = files::replaceUnreadable(m_path, data, std::nullopt, m_stamp, now());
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

/*
 * Adds up one day's freed bytes and jobs in memory and writes the total to the defaults domain
 * after each addition. The constructor reads the stored day back, add() starts over when the day
 * differs, and on() answers for that one day. A default-constructed tally has no domain and skips
 * the storing.
 */
#include "Tavrin/DevSpace/FreedTally.h"

#include "Tavrin/DevSpace/DevSpaceLog.h"
#include "common/WibbeltLogger.h"

#include <QJsonObject>

namespace tavrin {

FreedTally::FreedTally(Defaults defaults) : m_defaults(std::move(defaults))
{
    const QJsonObject stored = m_defaults->value(key).toObject();
    const QDate day = QDate::fromString(stored.value(QStringLiteral("day")).toString(), Qt::ISODate);
    const QJsonValue bytes = stored.value(QStringLiteral("bytes"));
    const QJsonValue jobs = stored.value(QStringLiteral("jobs"));
    // A missing or mistyped member fails here as well, so a first start leaves m_day invalid and
    // the total at nothing.
    if (!day.isValid() || !bytes.isDouble() || !jobs.isDouble() || bytes.toDouble() < 0 || jobs.toDouble() < 0)
        return;
    m_day = day;
    // The count is capped before the cast: a stored 5e12 becomes 1000000000 instead of overflowing
    // int.
    m_freed = {qint64(bytes.toDouble()), int(std::min(jobs.toDouble(), 1e9))};
}

void FreedTally::add(const QDate& day, qint64 bytes)
{
    // Any other day drops the total, an earlier one included, for instance after the clock was set
    // back.
    if (day != m_day) {
        m_day = day;
        m_freed = {};
    }
    m_freed.bytes += bytes;
    ++m_freed.jobs;
    if (!m_defaults)
        return;
    const QJsonObject stored{{QStringLiteral("day"), m_day.toString(Qt::ISODate)},
                             {QStringLiteral("bytes"), double(m_freed.bytes)},
                             {QStringLiteral("jobs"), m_freed.jobs}};
    if (const Result<void> written = m_defaults->store(key, stored); !written)
        WibbeltLogger::write(lcDevSpace(), QtWarningMsg, QStringLiteral("freed today not stored: ") + written.error());
}

FreeQueue::Freed FreedTally::on(const QDate& day) const
{
    return day == m_day ? m_freed : FreeQueue::Freed{};
}

} // namespace tavrin

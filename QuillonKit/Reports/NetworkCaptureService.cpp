/*
 * Keeps a bounded list of requests, oldest first, behind one mutex that also guards the switch and
 * the ignored hosts. record() applies the switch, then the host filter, then strips credentials,
 * so a refused request never enters the list. To render a log, take a snapshot() and pass it to
 * logJson(), which needs no lock because it works on that copy.
 */
#include "QuillonKit/Reports/NetworkCaptureService.h"

#include "common/Dates.h"
#include "common/Json.h"

#include <QJsonArray>
#include <QUrl>

namespace tavrin::quillon {

namespace {

// The address as given, without a user name and password when it parses and has them.
QString withoutCredentials(const QString& url)
{
    QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.userInfo().isEmpty())
        return url;
    parsed.setUserInfo({});
    return parsed.toString(QUrl::FullyEncoded);
}

// Lower case here and in addIgnoredHost makes the match blind to case. The port is no part of the
// host, so ignoring a host covers all its ports.
std::optional<QString> hostOf(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return std::nullopt;
    return parsed.host().toLower();
}

} // namespace

NetworkCaptureService::NetworkCaptureService(qsizetype maxEntries, std::function<QDateTime()> clock)
    : m_maxEntries(maxEntries), m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTimeUtc(); })
{
}

void NetworkCaptureService::enable()
{
    std::lock_guard lock(m_mutex);
    m_enabled = true;
}

void NetworkCaptureService::disable()
{
    std::lock_guard lock(m_mutex);
    m_enabled = false;
}

void NetworkCaptureService::addIgnoredHost(const QString& host)
{
    std::lock_guard lock(m_mutex);
    m_ignoredHosts.insert(host.toLower());
}

bool NetworkCaptureService::record(const QString& method, const QString& url, std::optional<qint64> statusCode,
                                   qint64 durationMs)
{
    std::lock_guard lock(m_mutex);
    if (!m_enabled)
        return false;
    if (const std::optional<QString> host = hostOf(url); host && m_ignoredHosts.contains(*host))
        return false;
    // The clock runs while the mutex is held, so it must not call back into this service: the
    // mutex is not recursive.
    m_entries.push_back({method, withoutCredentials(url), statusCode, durationMs, dates::toIso8601(m_clock())});
    // At most one entry is over the limit after an insert, so one removal suffices: with 100 kept,
    // the 101st pushes out the oldest.
    if (qsizetype(m_entries.size()) > m_maxEntries)
        m_entries.erase(m_entries.begin());
    return true;
}

std::vector<NetworkCaptureEntry> NetworkCaptureService::snapshot()
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

qsizetype NetworkCaptureService::count()
{
    std::lock_guard lock(m_mutex);
    return qsizetype(m_entries.size());
}

bool NetworkCaptureService::isEnabled()
{
    std::lock_guard lock(m_mutex);
    return m_enabled;
}

void NetworkCaptureService::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::optional<QByteArray> NetworkCaptureService::logJson(const std::vector<NetworkCaptureEntry>& entries)
{
    // No entries gives no document instead of an empty array.
    if (entries.empty())
        return std::nullopt;
    QJsonArray list;
    for (const NetworkCaptureEntry& entry : entries)
        list.append(entry.toJson());
    return json::prettySorted(list);
}

} // namespace tavrin::quillon

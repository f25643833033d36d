#pragma once

// An opt-in log of the host application's recent requests, in memory only: the host reports each
// finished request itself; recording is off until switched on, whole hosts can be left out, and
// the newest 100 requests are kept. Its JSON rendering becomes the report attachment
// "network_log.json". Calls from any thread are serialised.

#include "QuillonKit/Reports/NetworkCaptureEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace tavrin::quillon {

class NetworkCaptureService final {
public:
    explicit NetworkCaptureService(qsizetype maxEntries = 100, std::function<QDateTime()> clock = {});

    void enable();
    void disable(); // keeps what was recorded
    void addIgnoredHost(const QString& host);
    // False when recording is off or the host is left out.
    bool record(const QString& method, const QString& url, std::optional<qint64> statusCode, qint64 durationMs);
    std::vector<NetworkCaptureEntry> snapshot();
    qsizetype count();
    bool isEnabled();
    void clear();

    // The entries as a pretty JSON array with sorted keys; absent when there are none.
    static std::optional<QByteArray> logJson(const std::vector<NetworkCaptureEntry>& entries);

private:
    const qsizetype m_maxEntries;
    std::function<QDateTime()> m_clock;
    std::mutex m_mutex;
    bool m_enabled = false;
    QSet<QString> m_ignoredHosts;
    std::vector<NetworkCaptureEntry> m_entries;
};

} // namespace tavrin::quillon

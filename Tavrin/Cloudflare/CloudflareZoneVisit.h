#pragma once

// What the zone page reads beyond the snapshot while it shows one zone: the live protection
// state (read on each visit), the error paths (on request) and the result of a change made
// from the page. Every read and change remembers the zone it was made for, and an answer that
// comes back after the page moved on to another zone is dropped, so one zone's state never
// shows under another's name.

#include "Tavrin/Cloudflare/CloudflareStore.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

namespace tavrin {

class CloudflareZoneVisit final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudflareZoneVisit)

public:
    explicit CloudflareZoneVisit(CloudflareStore& cloudflare, QObject* parent = nullptr);

    // Starts a visit of the zone: forgets what the last one read and reads the zone's state.
    void show(const QString& zoneId);
    void loadPaths();
    // A change the user confirmed; the state is read again after it.
    void act(Cloudflare::Act what);

    const QString& zoneId() const { return m_zoneId; }
    // The snapshot's record of the zone; absent when it is no longer in the account.
    std::optional<Cloudflare::Zone> zone() const;
    const std::optional<Cloudflare::ZoneState>& state() const { return m_state; }
    const std::optional<std::vector<Cloudflare::ErrorPath>>& paths() const { return m_paths; }
    bool loading() const { return m_loading; }
    bool acting() const { return m_acting; }
    const std::optional<QString>& actResult() const { return m_actResult; }
    // Reads and changes started and not answered yet, for any zone: those of a zone the page
    // left are still counted until their answer has come and been dropped.
    int unanswered() const { return m_unanswered; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> readState(Cloudflare::Zone zone);
    QCoro::Task<> readPaths(QString zoneId);
    QCoro::Task<> runChange(Cloudflare::Act what, Cloudflare::Zone zone);

    CloudflareStore& m_cloudflare;
    QString m_zoneId;
    std::optional<Cloudflare::ZoneState> m_state;
    std::optional<std::vector<Cloudflare::ErrorPath>> m_paths;
    bool m_loading = false;
    bool m_acting = false;
    std::optional<QString> m_actResult;
    int m_unanswered = 0;
};

} // namespace tavrin

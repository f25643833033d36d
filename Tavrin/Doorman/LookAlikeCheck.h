#pragma once

// The doorman's look-alike check, a part of the doorman's slice: it finds new projects that
// resemble an older one, keeps the matches and merges or dismisses them; it is what the read
// model hands on as the open matches. The check is single-flight: a call while one runs is
// dropped. GUI thread only; blocking work goes to the I/O pool.

#include "Tavrin/Doorman/Doorman.h"
#include "Tavrin/Doorman/DoormanPeers.h"
#include "Tavrin/ReadModel/LookAlikes.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class WibbeltStore;

class LookAlikeCheck final : public QObject, public LookAlikes {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LookAlikeCheck)

public:
    static constexpr qint64 interval = 3600;

    // The peers are the slice's, read at each call (tests change them after the start); the stop
    // token is the slice's, which ends a check under way when the slice goes.
    LookAlikeCheck(WibbeltStore& store, const DoormanPeers& peers, std::stop_token stop);
    ~LookAlikeCheck() override;

    // One check at most hourly unless forced. A project git could not run in is no new project,
    // and the status line says "git could not run in … (why)".
    QCoro::Task<> check(bool force);
    // The last finished check's matches, best first; when it finished; whether one runs now.
    const std::vector<Doorman::Match>& matches() const { return m_matches; }
    const std::optional<QDateTime>& checkedAt() const { return m_checkedAt; }
    bool checking() const { return m_checking; }

    // The open matches are those whose new project has not been decided meanwhile.
    std::vector<Doorman::Match> doormanOpen() const override;
    void watchMatches(QObject* context, std::function<void()> changed) const override;
    std::optional<Doorman::Match> doormanMatch(const QString& path) const;
    QCoro::Task<> doormanMerge(Doorman::Match match);
    // Remembers the new project as standing alone (saved in the configuration).
    void doormanDismiss(const Doorman::Match& match);

    // The file system's creation time of a file or folder.
    static std::optional<QDateTime> creationDate(const QString& path);
    // The time of the oldest commit; none when git fails (no repository, no commit). Blocking; a
    // stop request ends git and throws Cancelled; a git that could not run throws LaunchError.
    static std::optional<QDateTime> firstCommit(const QString& path, std::stop_token stop = {});

Q_SIGNALS:
    // The matches, when checked, whether a check runs: once a change of them has finished.
    void matchesChanged();

private:
    WibbeltStore& m_store;
    const DoormanPeers& m_peers;
    std::stop_token m_stop;
    std::vector<Doorman::Match> m_matches;
    std::optional<QDateTime> m_checkedAt;
    bool m_checking = false;
};

} // namespace tavrin

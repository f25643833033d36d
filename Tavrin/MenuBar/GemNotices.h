#pragma once

// The store speaking up on its own: gem notices after a fast rating pass and the morning nudge
// towards a dormant project, a slice that the panel's registration attaches and the launch
// installs on the desktop's notifications. Each is rationed by dates in the configuration, and
// those dates move only after the notification service accepted the notification, so a refused
// one is tried again on the next pass (a refused gem notice is not repeated). Runs on the GUI
// thread.

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Platform/LocalNotification.h"
#include "Tavrin/Records/WibbeltData.h"
#include "Tavrin/Store/GemEntry.h"
#include "Tavrin/Store/PriorityProject.h"
#include "common/Result.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace tavrin {

class NotificationCenter;
class WibbeltStore;

class GemNotices final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GemNotices)

public:
    using Clock = std::function<QDateTime()>;
    using Candidates = std::function<std::vector<PriorityProject>()>;

    // Action keys of a nudge and a gem notice, as the notification service hands them back.
    static inline const QString nudgeOpenKey = QStringLiteral("NUDGE_OPEN");
    static inline const QString nudgeStartKey = QStringLiteral("NUDGE_START");
    static inline const QString nudgeSkipKey = QStringLiteral("NUDGE_SKIP");
    static inline const QString openProjectKey = QStringLiteral("OPEN_PROJECT");

    static constexpr qint64 nudgeSpacingSeconds = 72000;
    static constexpr qint64 snoozeSeconds = 1209600;
    static constexpr int firstNudgeHour = 8;
    static constexpr int lastNudgeHour = 18;

    explicit GemNotices(WibbeltStore& store);

    // Makes the notices post through `notifications` (which must outlive the slice): the
    // scans' gem notices and the morning nudge of the daily check. `clock` gives the local
    // time now.
    void install(NotificationCenter& notifications, Clock clock);

    // The comeback candidates in ranked order: the store's, read through the steering rows of the
    // read model, unless a test hands others.
    void setComebackCandidates(Candidates candidates) { m_candidates = std::move(candidates); }

    QCoro::Task<> notifyGems(std::vector<GemEntry> gems);
    QCoro::Task<> maybeNudge();

    // Answers to a nudge and a gem notice (the notification centre routes them here by the
    // notice's click data); what they open is the store's notice openers. The nudge's answers
    // move the project's engagement:
    // one point up for starting or opening it, one down (and two weeks' quiet) for "Not Today".
    void startNudge(const QString& path);
    void snoozeNudge(const QString& path);
    void openNudgeCockpit(const QString& path);
    void openProject(const QString& path);
    void bumpEngagement(const QString& path, qint64 delta);

    // The notifications as posted; pure.
    static LocalNotification gemNotice(const GemEntry& gem);
    static LocalNotification nudgeNotice(const PriorityProject& pick, const QString& reason, const QString& step,
                                         const QString& effort);
    // The question whether the idea behind `pick` still holds; `record` may be absent.
    static QString relevancePrompt(const PriorityProject& pick, const std::optional<WibbeltData>& record);
    // The candidate to propose, or none: eligible, not snoozed at `now`, not the last one nudged
    // unless it is the only one.
    static std::optional<PriorityProject> pickNudge(const std::vector<PriorityProject>& candidates,
                                                    const WibbeltConfig& config, const QDateTime& now);

private:
    bool isDiscovered(const QString& path) const;
    // Asks the AI whether the pick's idea still holds when its verdict is old and its rating
    // older; stores the verdict and re-reads the project. True when the pick is obsolete.
    QCoro::Task<bool> judgedObsolete(PriorityProject pick, QDateTime now);
    // Hands the notification to the service and waits until it was accepted or refused.
    QCoro::Task<Result<quint32>> post(LocalNotification notification);
    static qint64 postedOn(const WibbeltConfig& config, const QDateTime& now);

    WibbeltStore& m_store;
    // The center belongs to the application's delegate, which ends before the store's slices do.
    QPointer<NotificationCenter> m_notifications;
    Clock m_clock;
    Candidates m_candidates;
};

} // namespace tavrin

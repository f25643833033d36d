#pragma once

// The tester overlay's state and rules, apart from how it is drawn: where the button sits and
// what shows over the host window, the menu and its actions, the sheets it opens, and the
// counts and news it keeps current (a full refresh on start, on access changes and on taps; the
// notifications once a minute while the tester is ready and the window is active). Service
// failures are never shown to the tester; they go to the kit's log. GUI thread only.

#include "QuillonKit/Access/QVNPhoneGate.h"
#include "QuillonKit/Checklists/QVNChecklistModel.h"
#include "QuillonKit/KitViewCalls.h"
#include "QuillonKit/Overlay/OverlayCounts.h"
#include "QuillonKit/Overlay/OverlayGeometry.h"
#include "QuillonKit/Overlay/OverlayKitCalls.h"
#include "QuillonKit/Overlay/OverlayLayers.h"
#include "QuillonKit/Overlay/OverlayMenuRow.h"
#include "QuillonKit/Overlay/OverlayPeers.h"
#include "QuillonKit/Overlay/OverlayPlacement.h"
#include "QuillonKit/Overlay/OverlaySheet.h"
#include "QuillonKit/Overlay/QVNBriefingAction.h"
#include "QuillonKit/Overlay/QVNBriefingRequest.h"
#include "QuillonKit/Overlay/QVNDailyBriefingGate.h"
#include "QuillonKit/Overlay/QVNSeenIds.h"
#include "QuillonKit/Overlay/ViewPacing.h"
#include "QuillonKit/QVNLanguage.h"
#include "common/Defaults.h"

#include <QObject>
#include <QPointF>

#include <chrono>
#include <memory>
#include <optional>
#include <set>

namespace tavrin::quillon {

class QVNAccessModel;

struct OverlayOptions {
    // The kit's language while this overlay stands; absent follows the application's.
    std::optional<QVNLanguage> language;
    overlayGeometry::Horizontal horizontal = overlayGeometry::Horizontal::trailing;
    overlayGeometry::Vertical vertical = overlayGeometry::Vertical::bottom;
    overlayGeometry::Insets insets;
    bool showCompensation = false;
    bool enableTesterDashboard = false;
};

class QVNFeedbackOverlayModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QVNFeedbackOverlayModel)

public:
    static constexpr char tourSeenKey[] = "qvn_widget_tour_seen";
    static constexpr char16_t banneredKey[] = u"qvn_bug_news_bannered";
    static constexpr std::chrono::seconds pollInterval{60};
    static constexpr std::chrono::milliseconds rowDelay{100};
    static constexpr std::chrono::milliseconds briefingDelay{450};
    static constexpr std::chrono::milliseconds bannerTime{6000};
    static constexpr std::chrono::milliseconds noticeTime{2500};

    struct Parts {
        OverlayKitCalls kit;
        KitViewCalls gateCalls;
        OverlayPeers peers;
        ViewPacing pacing;
        // Where the tour's flag, the announced news and the briefing's day are kept; absent:
        // the application's own domain.
        std::optional<Defaults> defaults;
        // The briefing's clock; absent: the current time.
        std::function<QDateTime()> clock;
        // The checklist of the menu and the panel; absent: one over the kit.
        std::shared_ptr<QVNChecklistModel> checklist;
    };

    QVNFeedbackOverlayModel(OverlayOptions options, Parts parts, QVNAccessModel& access, QObject* parent = nullptr);
    ~QVNFeedbackOverlayModel() override;

    const OverlayOptions& options() const { return m_options; }
    bool ready() const;
    std::optional<QString> handle() const;
    QVNPhoneGate& phoneGate() { return *m_gate; }

    // Where the button sits and how a drag moves it.
    OverlayPlacement& placement() { return m_placement; }

    // What shows over the host window.
    const OverlayLayers& layers() const { return m_layers; }
    void setHidesChrome(bool hides);
    void setActionHint(std::optional<QString> text);

    // Counts and news.
    OverlayCounts& counts() { return *m_counts; }
    const OverlayCounts& counts() const { return *m_counts; }
    QVNChecklistModel& checklist() { return *m_checklist; }
    // The note draft the live-note sheet is open for.
    const std::optional<QVNLiveNoteDraft>& liveNote() const { return m_liveNote; }
    bool liveLinkOffered() const { return m_liveLinkOffered; }
    std::vector<OverlayMenuRow> menuRows() const;

    // Sheets.
    bool isOpen(OverlaySheet sheet) const { return m_open.contains(sheet); }
    bool anySheetOpen() const;
    const std::optional<QVNBriefingRequest>& briefing() const { return m_briefing; }
    // Every way a sheet goes ends here; it runs what follows the sheet's closing.
    void sheetClosed(OverlaySheet sheet);
    // A flow in one sheet moved on to another (a spoken report to the bug report).
    void presented(OverlaySheet sheet) { open(sheet); }
    // The notice as the notice layer shows it, when another object keeps it.
    void setNotice(std::optional<QString> text);

    // What the tester does.
    void tapButton();
    void longPress();
    void dimTapped();
    void choose(OverlayAction action);
    void taskProgressTapped();
    void bannerTapped();
    void briefingPicked(QVNBriefingAction action);
    void tourDone();
    void checklistClosed();
    void checklistSent(const QString& statusText);
    void shortcutReportBug();
    void shortcutToggleMenu();
    void show(const QString& notice);

    // Lifecycle: the host's phase, the first showing, and the access model's changes.
    void forward(ScenePhase phase);
    void start();
    bool polling() const { return m_pollRunning; }

    QCoro::Task<> prefetchMoneyMode();

Q_SIGNALS:
    void changed();
    // A sheet's state went from closed to open.
    void sheetOpened(tavrin::quillon::OverlaySheet sheet);

private:
    void open(OverlaySheet sheet);
    void setExpanded(bool expanded);
    void reportThroughGate(OverlaySheet sheet);
    void accessChanged();
    void syncPoll();
    void showBannerIfNew();
    QCoro::Task<> runAction(OverlayAction action);
    QCoro::Task<> delayed(std::chrono::milliseconds wait, std::function<void()> then);
    QCoro::Task<> pollLoop(quint64 generation);
    QCoro::Task<> briefingCheck();
    QCoro::Task<> captureNote();
    QCoro::Task<> sendCrashes();
    QCoro::Task<> endSession();
    QCoro::Task<> loadChecklist();
    QCoro::Task<> resume();
    // After the start-up sign-in, the access read afresh when there is a token.
    QCoro::Task<> renewAccess();
    QCoro::Task<> startUp();
    QCoro::Task<> refreshThenPrefetch();
    QCoro::Task<> clearBannerLater(QString id);
    QCoro::Task<> clearNoticeLater(quint64 generation);
    QCoro::Task<> ignoreFailures(QCoro::Task<> work, QString what);
    QStringList newsIds() const;

    OverlayOptions m_options;
    Parts m_parts;
    Defaults m_defaults;
    QVNAccessModel& m_access;
    std::unique_ptr<QVNPhoneGate> m_gate;

    OverlayPlacement m_placement;
    OverlayLayers m_layers;
    std::set<OverlaySheet> m_open;
    std::optional<QVNBriefingRequest> m_briefing;
    quint64 m_noticeGeneration = 0;

    bool m_liveLinkOffered = false;
    std::shared_ptr<QVNChecklistModel> m_checklist;
    std::unique_ptr<OverlayCounts> m_counts;
    QVNSeenIds m_bannered;
    QVNDailyBriefingGate m_briefingGate;
    std::optional<QVNLiveNoteDraft> m_liveNote;

    bool m_foreground = false;
    bool m_pollRunning = false;
    quint64 m_pollGeneration = 0;
};

} // namespace tavrin::quillon

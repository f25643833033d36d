#pragma once

// The tester overlay over a host window: the floating tester button with its menu, the dim
// layer behind an open menu, the notice, the bug-news banner, the live-action hint and the
// checklist panel, as children of the host that follow its size; the kit's sheets it opens
// (each slot can be given another view), the written and the spoken report each through its
// presenter on the host, which takes the report's picture of the host first (a presenter the
// host already has is used as it is); and the shortcuts Alt+Ctrl+B (report a bug) and
// Alt+Ctrl+T (open or close the menu). The host's window activation tells the overlay when the
// application is active; every layer keeps out of a screenshot of the window.
//
// attach() is the one entry: in a store build it makes nothing and answers null.

#include "QuillonKit/KitSource.h"
#include "QuillonKit/Overlay/QVNFeedbackOverlayModel.h"
#include "QuillonKit/QVNChannel.h"

#include <QObject>
#include <QPointer>

class QLabel;
class QShortcut;
class QWidget;

namespace tavrin::quillon {

class QVNBugReportPresenter;
class QVNKitContext;
class QVNOverlayButton;
class QVNOverlayMenu;
class QVNOverlaySheets;
class QVNPhoneGateSheet;
class QVNVoiceBugPresenter;

class QVNFeedbackOverlay final : public QObject {
    Q_OBJECT

public:
    // `context`'s kit, notices and live link, the system's pauses and the application's defaults.
    static QVNFeedbackOverlayModel::Parts liveParts(QVNKitContext& context);

    // The overlay over `host` with the views and state of `context`, which outlives it.
    static QVNFeedbackOverlay* attach(QWidget& host, QVNKitContext& context, OverlayOptions options,
                                      QVNChannel channel = channel::fromBuild());
    static QVNFeedbackOverlay* attach(QWidget& host, QVNKitContext& context, OverlayOptions options, QVNChannel channel,
                                      QVNFeedbackOverlayModel::Parts parts);

    QVNFeedbackOverlayModel& model() { return *m_model; }
    QVNOverlaySheets& sheets() { return *m_sheets; }
    QVNOverlayButton* button() const { return m_button; }
    QVNOverlayMenu* menu() const { return m_menu; }
    QWidget* host() const { return m_host; }
    QVNBugReportPresenter* bugReport() const { return m_bugReport; }
    QVNVoiceBugPresenter* voiceReport() const { return m_voiceReport; }
    QWidget* checklistPanel() const { return m_checklist; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVNFeedbackOverlay(QWidget& host, QVNKitContext& context, OverlayOptions options,
                       QVNFeedbackOverlayModel::Parts parts);
    void follow();
    void installViews();
    void placeNotice();
    void placeBanner();
    void placeHint();
    void placeChecklist();
    void activationChanged();

    QWidget* m_host;
    QVNKitContext& m_context;
    // The running kit, for the sheets that read it themselves.
    KitSource m_kit;
    std::unique_ptr<QVNFeedbackOverlayModel> m_model;
    QVNOverlaySheets* m_sheets;
    QVNPhoneGateSheet* m_gateSheet;
    QWidget* m_dim;
    QVNOverlayMenu* m_menu;
    QVNOverlayButton* m_button;
    QLabel* m_notice;
    QPointer<QWidget> m_banner;
    QString m_bannerShown;
    QLabel* m_hint;
    QWidget* m_checklist;
    QVNBugReportPresenter* m_bugReport;
    QVNVoiceBugPresenter* m_voiceReport;
    QShortcut* m_reportShortcut;
    QShortcut* m_menuShortcut;
    bool m_following = false;
};

} // namespace tavrin::quillon

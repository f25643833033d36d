/*
 * Turns the state of the overlay model into widgets laid over the host. The model decides which
 * layers show and with what text; follow() reads it and places, shows and stacks all of them in
 * one pass. Changes of the model, moves of the button, the live link's signals and the host's
 * resizes and new children all end in that pass. In the other direction, the event filter and the
 * connections made in the constructor feed window activation, notices, hints and shortcuts into
 * the model. The sheets are filled once, by installViews(), before the first pass.
 */
#include "QuillonKit/Views/Overlay/QVNFeedbackOverlay.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/KitViewCalls.h"
#include "QuillonKit/Live/QVNLiveActionHint.h"
#include "QuillonKit/Live/QVNLiveLinkController.h"
#include "QuillonKit/Overlay/QVNCaptureState.h"
#include "QuillonKit/Overlay/QVNUIState.h"
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/Overlay/QVNBugNewsBanner.h"
#include "QuillonKit/Views/Overlay/QVNChecklistPanel.h"
#include "QuillonKit/Views/Overlay/QVNOverlayButton.h"
#include "QuillonKit/Views/Overlay/QVNOverlayMenu.h"
#include "QuillonKit/Views/Overlay/QVNOverlaySheets.h"
#include "QuillonKit/Views/QVNBugReportPresenter.h"
#include "QuillonKit/Views/QVNPhoneGateSheet.h"
#include "QuillonKit/Views/QVNVoiceBugPresenter.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace tavrin::quillon {

namespace {

// Black at 30 % over the host while the menu is open; a click on it closes the menu.
class DimLayer final : public QWidget {
public:
    DimLayer(QVNFeedbackOverlayModel& model, QWidget* host) : QWidget(host), m_model(model)
    {
        setObjectName(QStringLiteral("qvn_overlay_dim"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // An alpha of 77 out of 255 gives the 30 %: 0.3 * 255 = 76.5, rounded up.
        painter.fillRect(rect(), QColor(0, 0, 0, 77));
    }
    void mousePressEvent(QMouseEvent*) override { m_model.dimTapped(); }

private:
    QVNFeedbackOverlayModel& m_model;
};

// A label for the notice or the hint. It is hidden explicitly, so that showing the host later does
// not bring it up before follow() has placed it.
QLabel* pill(QWidget* host, const char* name)
{
    auto* label = kitLook::label(kitLook::TextStyle::caption, host);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->hide();
    return label;
}

// Builds the style sheet of a pill. The fill is written without its alpha. A radius of 13 with a
// vertical padding of 7 and bold gives "border-radius: 13px; padding: 7px 12px; font-weight:
// 600;".
QString pillStyle(const QColor& fill, int radius, int vertical, bool bold)
{
    return u"QLabel { background: "_qs + fill.name() + u"; color: white; border-radius: "_qs + QString::number(radius)
        + u"px; padding: "_qs + QString::number(vertical) + u"px 12px;"_qs
        + (bold ? u" font-weight: 600;"_qs : QString()) + u" }"_qs;
}

// Holds the controller by reference across the suspension, so the controller must outlive the
// returned task.
QCoro::Task<std::optional<QVNLiveNoteDraft>> captureDraft(QVNLiveLinkController& live)
{
    auto capturing = live.captureNoteDraft();
    co_return co_await capturing;
}

} // namespace

QVNFeedbackOverlayModel::Parts QVNFeedbackOverlay::liveParts(QVNKitContext& context)
{
    QVNFeedbackOverlayModel::Parts parts;
    parts.kit = OverlayKitCalls::live(context);
    parts.gateCalls = KitViewCalls::live(context);
    parts.pacing = ViewPacing::system();
    OverlayPeers& peers = parts.peers;
    // The closures below keep plain pointers into the context, so the parts must not be used after
    // the context is gone.
    QVNLiveLinkController* live = &context.liveLink();
    peers.liveIsOn = [live] { return live->isOn(); };
    peers.liveConnected = [live] { return live->status() == QVNLiveLink::Status::connected; };
    peers.liveToggle = [live] { live->toggle(); };
    peers.liveAppBecameActive = [live] { live->appBecameActive(); };
    peers.liveStop = [live] {
        // There may be no link at the moment; stopping is then a no-op.
        if (QVNLiveLink* link = live->link())
            link->stop();
    };
    peers.captureNoteDraft = [live] { return captureDraft(*live); };
    peers.showNotice = [ui = &context.ui()](const QString& text) {
        ui->show(text, QVNUIState::orange(), QVNUIState::shortNoticeSeconds);
    };
    return parts;
}

QVNFeedbackOverlay* QVNFeedbackOverlay::attach(QWidget& host, QVNKitContext& context, OverlayOptions options,
                                               QVNChannel channel)
{
    return attach(host, context, options, channel, liveParts(context));
}

QVNFeedbackOverlay* QVNFeedbackOverlay::attach(QWidget& host, QVNKitContext& context, OverlayOptions options,
                                               QVNChannel channel, QVNFeedbackOverlayModel::Parts parts)
{
    // Callers must expect null for any channel but beta. Otherwise the overlay is a child of the
    // host, which deletes it, so the caller does not own the result.
    if (channel != QVNChannel::beta)
        return nullptr;
    return new QVNFeedbackOverlay(host, context, options, std::move(parts));
}

// The order matters: m_kit, the gate calls and the pacing are copied out of `parts` before it is
// moved into the model, the layers exist before anything can call follow(), and the model starts
// last.
QVNFeedbackOverlay::QVNFeedbackOverlay(QWidget& host, QVNKitContext& context, OverlayOptions options,
                                       QVNFeedbackOverlayModel::Parts parts)
    : QObject(&host), m_host(&host), m_context(context), m_kit(parts.kit.running)
{
    m_context.ui().setShowCompensation(options.showCompensation);
    const KitViewCalls gateCalls = parts.gateCalls;
    const ViewPacing pacing = parts.pacing;
    m_model = std::make_unique<QVNFeedbackOverlayModel>(options, std::move(parts), m_context.access());
    m_sheets = new QVNOverlaySheets(*m_model, m_host);
    m_gateSheet = new QVNPhoneGateSheet(m_model->phoneGate(), m_host, gateCalls, pacing);
    m_dim = new DimLayer(*m_model, m_host);
    m_menu = new QVNOverlayMenu(*m_model, m_host);
    m_button = new QVNOverlayButton(*m_model, m_host);
    // The panel's list budget is 40 % of the host's height at this moment, 320 for a host 800
    // high. placeChecklist() applies the same share to the whole panel again on each pass.
    m_checklist = new QVNChecklistPanel(
        m_model->checklist(), m_host->height() * 0.4,
        [this](QString status) { m_model->checklistSent(QVNChecklistPanel::statusText(status)); },
        [this] { m_model->checklistClosed(); }, m_host);
    m_checklist->hide();
    m_notice = pill(m_host, "qvn_notice");
    m_notice->setWordWrap(true);
    m_hint = pill(m_host, "qvn_live_action_hint");
    m_hint->setStyleSheet(pillStyle(QColor(217, 119, 87), 13, 7, true));
    // Clicks on the hint go through to the host beneath it.
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hint->setWordWrap(false);
    m_dim->hide();
    m_menu->hide();
    // Both presenters have to be in place before installViews(), which binds them to their sheets
    // and skips one that is null.
    m_bugReport = QVNBugReportPresenter::attach(m_host, m_context, QVNChannel::beta);
    m_voiceReport = QVNVoiceBugPresenter::attach(m_host, m_context, QVNChannel::beta);
    installViews();

    m_reportShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_B), m_host);
    m_menuShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_T), m_host);
    connect(m_reportShortcut, &QShortcut::activated, m_model.get(), &QVNFeedbackOverlayModel::shortcutReportBug);
    connect(m_menuShortcut, &QShortcut::activated, m_model.get(), &QVNFeedbackOverlayModel::shortcutToggleMenu);

    QVNCaptureState& capture = m_context.capture();
    // Here and for the action hint below, the current value is handed over first, since the signal
    // reports later changes only.
    m_model->setHidesChrome(capture.hidesChrome());
    connect(&capture, &QVNCaptureState::hidesChromeChanged, m_model.get(), &QVNFeedbackOverlayModel::setHidesChrome);
    QVNUIState& ui = m_context.ui();
    connect(&ui, &QVNUIState::noticeChanged, this, [this] {
        const auto& notice = m_context.ui().notice();
        // Only the text goes to the model; placeNotice() looks the colour up again in the UI
        // state.
        m_model->setNotice(notice ? std::optional<QString>(notice->text) : std::nullopt);
    });
    QVNLiveActionHint& hint = m_context.liveLink().actionHint();
    m_model->setActionHint(hint.text());
    connect(&hint, &QVNLiveActionHint::textChanged, this, [this, &hint] { m_model->setActionHint(hint.text()); });
    QVNLiveLinkController& live = m_context.liveLink();
    // These two signals lead straight to a new pass, without going through the model.
    connect(&live, &QVNLiveLinkController::isOnChanged, this, &QVNFeedbackOverlay::follow);
    connect(&live, &QVNLiveLinkController::statusChanged, this, &QVNFeedbackOverlay::follow);

    connect(m_button, &QVNOverlayButton::moved, this, &QVNFeedbackOverlay::follow);
    connect(m_model.get(), &QVNFeedbackOverlayModel::changed, this, &QVNFeedbackOverlay::follow);
    // Installed only now because each layer made above is a new child of the host: an earlier
    // filter would run follow() while some of the layer pointers were still unset.
    m_host->installEventFilter(this);
    follow();
    m_model->start();
    // A host that is already active sends no activation event, so the phase is reported by hand.
    if (m_host->isActiveWindow())
        m_model->forward(ScenePhase::active);
}

// Watches without consuming: the host still handles each event itself.
bool QVNFeedbackOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host) {
        switch (event->type()) {
        case QEvent::Resize:
        // A new child lies above its older siblings, so the layers have to be raised over it
        // again.
        case QEvent::ChildAdded:
            follow();
            break;
        case QEvent::ActivationChange:
            activationChanged();
            break;
        case QEvent::Hide:
            m_model->forward(ScenePhase::background);
            break;
        case QEvent::WindowStateChange:
            // This event also comes for maximizing and restoring, which forward nothing here.
            if (m_host->isMinimized())
                m_model->forward(ScenePhase::background);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void QVNFeedbackOverlay::activationChanged()
{
    m_model->forward(m_host->isActiveWindow() ? ScenePhase::active : ScenePhase::inactive);
}

void QVNFeedbackOverlay::follow()
{
    // Raising and placing the layers adds no child, but a banner made here does; one pass at a time.
    if (m_following)
        return;
    m_following = true;
    const QSizeF size = m_host->size();
    // One centre serves both the menu and the button, so the open menu follows the button's
    // position.
    const QPointF centre = m_model->placement().shownCenter(size);
    const bool shortcuts = m_model->ready();
    m_reportShortcut->setEnabled(shortcuts);
    m_menuShortcut->setEnabled(shortcuts);

    m_dim->setGeometry(m_host->rect());
    m_dim->setVisible(m_model->layers().showsMenu());
    if (m_model->layers().showsMenu())
        m_menu->refresh(centre);
    m_menu->setVisible(m_model->layers().showsMenu());
    m_button->refresh();
    // The placement gives the centre while move() wants the top left corner, hence half a side is
    // taken off both ways.
    m_button->move((centre - QPointF(QVNOverlayButton::side, QVNOverlayButton::side) / 2).toPoint());
    m_button->setVisible(m_model->layers().showsButton());
    placeChecklist();
    placeNotice();
    placeBanner();
    placeHint();
    // Each raise puts its layer on top, so the list runs from bottom to top: the dim layer lies
    // under the menu and the button, and the hint lies above everything. The banner may be null.
    for (QWidget* layer :
         std::initializer_list<QWidget*>{m_dim, m_menu, m_button, m_checklist, m_notice, m_banner.data(), m_hint})
        if (layer && layer->isVisible())
            layer->raise();
    // Every pass must reach this line; an early return added above would leave the flag set and
    // stop all later passes.
    m_following = false;
}

// Keeps 8 pixels free at the left, right and bottom. In a host of 1000 by 700 the panel is 984
// wide and at most 280 high, and at that height its top is at 700 - 8 - 280 = 412.
void QVNFeedbackOverlay::placeChecklist()
{
    const int width = m_host->width() - 16;
    const int height = std::min(m_checklist->sizeHint().height(), int(m_host->height() * 0.4));
    m_checklist->setGeometry(8, m_host->height() - 8 - height, width, height);
    m_checklist->setVisible(m_model->layers().showsChecklist());
}

void QVNFeedbackOverlay::placeNotice()
{
    m_notice->setVisible(m_model->layers().showsNotice());
    if (!m_model->layers().notice())
        return;
    const auto& kept = m_context.ui().notice();
    // The kept colour belongs to the kept text. If the model shows another text, the pill is
    // orange.
    const QColor fill = kept && kept->text == *m_model->layers().notice() ? kept->color : QVNUIState::orange();
    m_notice->setStyleSheet(pillStyle(fill, 14, 8, false));
    m_notice->setText(*m_model->layers().notice());
    // The style, text and width limit must be set before adjustSize(), which measures with them. A
    // host 400 wide allows 368, a wide one 420.
    m_notice->setMaximumWidth(std::min(m_host->width() - 32, 420));
    m_notice->adjustSize();
    const QSize shown = m_notice->size();
    // Centred across the host, with the middle of the pill 56 above the bottom edge.
    m_notice->move(m_host->width() / 2 - shown.width() / 2, m_host->height() - 56 - shown.height() / 2);
}

void QVNFeedbackOverlay::placeBanner()
{
    const std::optional<OverlayBanner>& banner = m_model->layers().banner();
    // Names the banner's content: news "b7" with 2 more gives "b7/2", and no banner gives an empty
    // key. The widget is made anew only when the key changes, so ordinary passes just move it.
    const QString key = banner ? banner->news.id + u'/' + QString::number(banner->more) : QString();
    if (key != m_bannerShown) {
        // Deleting clears the QPointer, so a key that became empty leaves no banner and the method
        // returns below.
        delete m_banner.data();
        m_bannerShown = key;
        if (banner) {
            auto* made = new QVNBugNewsBanner(
                banner->news, int(banner->more), [this] { m_model->bannerTapped(); }, m_host);
            made->setObjectName(QStringLiteral("qvn_bug_news_banner"));
            m_banner = made;
        }
    }
    if (!m_banner)
        return;
    m_banner->setVisible(m_model->layers().showsBanner());
    const int width = std::min(m_host->width() - 24, 480);
    const int height = m_banner->sizeHint().height();
    // The middle of the banner is 52 below the top edge. In a host 1200 wide it is 480 wide and
    // starts at 600 - 240 = 360.
    m_banner->setGeometry(m_host->width() / 2 - width / 2, 52 - height / 2, width, height);
}

void QVNFeedbackOverlay::placeHint()
{
    m_hint->setVisible(m_model->layers().showsHint());
    if (!m_model->layers().actionHint())
        return;
    m_hint->setText(*m_model->layers().actionHint());
    m_hint->setMaximumWidth(m_host->width() - 32);
    m_hint->adjustSize();
    // The middle of the hint is 28 below the top edge, higher than the banner's 52.
    m_hint->move(m_host->width() / 2 - m_hint->width() / 2, 28 - m_hint->height() / 2);
}

} // namespace tavrin::quillon

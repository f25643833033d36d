#include "QuillonKit/Views/Overlay/QVNFeedbackOverlay.h"

#include "QuillonKit/KitViewCalls.h"
#include "QuillonKit/QVNAccessModel.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/Overlay/QVNOverlayButton.h"
#include "QuillonKit/Views/Overlay/QVNOverlayMenu.h"
#include "QuillonKit/Views/Overlay/QVNOverlaySheets.h"
#include "QuillonKit/Views/Overlay/QVNWidgetTour.h"
#include "QuillonKit/Views/QVNPhoneGateSheet.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>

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
        painter.fillRect(rect(), QColor(0, 0, 0, 77));
    }
    void mousePressEvent(QMouseEvent*) override { m_model.dimTapped(); }

private:
    QVNFeedbackOverlayModel& m_model;
};

QLabel* pill(QWidget* host, const char* name, const QString& style)
{
    auto* label = kitLook::label(kitLook::TextStyle::caption, host);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(style);
    label->hide();
    return label;
}

} // namespace

QVNFeedbackOverlayModel::Parts QVNFeedbackOverlay::liveParts()
{
    QVNFeedbackOverlayModel::Parts parts;
    parts.kit = OverlayKitCalls::live();
    parts.gateCalls = KitViewCalls::live();
    parts.pacing = ViewPacing::system();
    return parts;
}

QVNFeedbackOverlay* QVNFeedbackOverlay::attach(QWidget& host, OverlayOptions options, QVNChannel channel,
                                               QVNFeedbackOverlayModel::Parts parts)
{
    if (channel != QVNChannel::beta)
        return nullptr;
    return new QVNFeedbackOverlay(host, options, std::move(parts));
}

QVNFeedbackOverlay::QVNFeedbackOverlay(QWidget& host, OverlayOptions options, QVNFeedbackOverlayModel::Parts parts)
    : QObject(&host), m_host(&host)
{
    const KitViewCalls gateCalls = parts.gateCalls;
    const ViewPacing pacing = parts.pacing;
    m_model = std::make_unique<QVNFeedbackOverlayModel>(options, std::move(parts), QVNAccessModel::shared());
    m_sheets = new QVNOverlaySheets(*m_model, m_host);
    m_gateSheet = new QVNPhoneGateSheet(m_model->phoneGate(), m_host, gateCalls, pacing);
    m_dim = new DimLayer(*m_model, m_host);
    m_menu = new QVNOverlayMenu(*m_model, m_host);
    m_button = new QVNOverlayButton(*m_model, m_host);
    m_notice = pill(m_host, "qvn_notice",
                    u"QLabel { background: #f08c00; color: white; border-radius: 14px; padding: 8px 12px; }"_qs);
    m_notice->setWordWrap(true);
    m_banner = new QPushButton(m_host);
    m_banner->setObjectName(QStringLiteral("qvn_bug_news_banner"));
    m_banner->setStyleSheet(u"QPushButton { background: palette(window); border: 1px solid palette(mid);"
                            u" border-radius: 12px; padding: 10px 14px; text-align: left; }"_qs);
    m_banner->hide();
    m_hint = pill(m_host, "qvn_live_action_hint",
                  u"QLabel { background: #d97757; color: white; border-radius: 13px; padding: 7px 12px;"
                  u" font-weight: 600; }"_qs);
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hint->setWordWrap(false);
    m_dim->hide();
    m_menu->hide();

    m_sheets->setView(OverlaySheet::tour, [this](std::function<void()>) {
        return new QVNWidgetTour([this] { m_model->tourDone(); });
    });

    m_reportShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_B), m_host);
    m_menuShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_T), m_host);
    connect(m_reportShortcut, &QShortcut::activated, m_model.get(), &QVNFeedbackOverlayModel::shortcutReportBug);
    connect(m_menuShortcut, &QShortcut::activated, m_model.get(), &QVNFeedbackOverlayModel::shortcutToggleMenu);

    connect(m_banner, &QPushButton::clicked, m_model.get(), &QVNFeedbackOverlayModel::bannerTapped);
    connect(m_button, &QVNOverlayButton::moved, this, &QVNFeedbackOverlay::follow);
    connect(m_model.get(), &QVNFeedbackOverlayModel::changed, this, &QVNFeedbackOverlay::follow);
    m_host->installEventFilter(this);
    follow();
    m_model->start();
    if (m_host->isActiveWindow())
        m_model->forward(ScenePhase::active);
}

void QVNFeedbackOverlay::setChecklistPanel(QWidget* panel)
{
    if (m_checklist)
        m_checklist->deleteLater();
    m_checklist = panel;
    if (panel) {
        panel->setParent(m_host);
        panel->hide();
    }
    follow();
}

bool QVNFeedbackOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host) {
        switch (event->type()) {
        case QEvent::Resize:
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
    // Raising a child posts ChildAdded-like events on some styles; one pass at a time.
    if (m_following)
        return;
    m_following = true;
    const QSizeF size = m_host->size();
    const QPointF centre = m_model->shownCenter(size);
    const bool shortcuts = m_model->ready();
    m_reportShortcut->setEnabled(shortcuts);
    m_menuShortcut->setEnabled(shortcuts);

    m_dim->setGeometry(m_host->rect());
    m_dim->setVisible(m_model->showsMenu());
    if (m_model->showsMenu())
        m_menu->refresh(centre);
    m_menu->setVisible(m_model->showsMenu());
    m_button->refresh();
    m_button->move((centre - QPointF(QVNOverlayButton::side, QVNOverlayButton::side) / 2).toPoint());
    m_button->setVisible(m_model->showsButton());
    placeChecklist();
    placeNotice();
    placeBanner();
    placeHint();
    for (QWidget* layer : std::initializer_list<QWidget*>{m_dim, m_menu, m_button, m_checklist.data(), m_notice,
                                                          m_banner, m_hint})
        if (layer && layer->isVisible())
            layer->raise();
    m_following = false;
}

void QVNFeedbackOverlay::placeChecklist()
{
    if (!m_checklist)
        return;
    const int width = m_host->width() - 16;
    const int height = std::min(m_checklist->sizeHint().height(), int(m_host->height() * 0.4));
    m_checklist->setGeometry(8, m_host->height() - 8 - height, width, height);
    m_checklist->setVisible(m_model->showsChecklist());
}

void QVNFeedbackOverlay::placeNotice()
{
    m_notice->setVisible(m_model->showsNotice());
    if (!m_model->notice())
        return;
    m_notice->setText(*m_model->notice());
    const int width = std::min(m_host->width() - 32, 420);
    m_notice->setMaximumWidth(width);
    m_notice->adjustSize();
    const QSize shown = m_notice->size();
    m_notice->move(m_host->width() / 2 - shown.width() / 2, m_host->height() - 56 - shown.height() / 2);
}

void QVNFeedbackOverlay::placeBanner()
{
    m_banner->setVisible(m_model->showsBanner());
    if (!m_model->banner())
        return;
    const OverlayBanner& banner = *m_model->banner();
    m_banner->setText(banner.more >= 1 ? banner.news.line + u"  +"_qs + QString::number(banner.more) : banner.news.line);
    const int width = std::min({m_host->width() - 24, 480, m_banner->sizeHint().width()});
    const int height = m_banner->sizeHint().height();
    m_banner->setGeometry(m_host->width() / 2 - width / 2, 52 - height / 2, width, height);
}

void QVNFeedbackOverlay::placeHint()
{
    m_hint->setVisible(m_model->showsHint());
    if (!m_model->actionHint())
        return;
    m_hint->setText(*m_model->actionHint());
    m_hint->setMaximumWidth(m_host->width() - 32);
    m_hint->adjustSize();
    m_hint->move(m_host->width() / 2 - m_hint->width() / 2, 28 - m_hint->height() / 2);
}

} // namespace tavrin::quillon

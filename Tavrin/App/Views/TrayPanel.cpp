/*
 * Builds a small panel of title, status line and two buttons that works in one of two modes: a
 * drop-down that hides when it loses activation or, after showAsWindow(), a standing window that
 * stays. m_standingWindow picks the mode, and nothing here sets it back. Hiding starts a timer,
 * which hiddenJustNow() reads so that a caller can tell whether the panel has only just closed.
 */
#include "Tavrin/App/Views/TrayPanel.h"

#include "Tavrin/App/PanelPlacement.h"
#include "Tavrin/DesignKit/Typography.h"
#include "common/PlatformText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tavrin {

TrayPanel::TrayPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      m_title(new QLabel(QStringLiteral("Tavrin"), this)),
      m_status(new QLabel(QStringLiteral("Ready"), this)),
      m_openMainWindow(new QPushButton(QStringLiteral("Open Main Window"), this)),
      m_quit(new QPushButton(QStringLiteral("Quit Tavrin"), this))
{
    setObjectName(QStringLiteral("trayPanel"));
    setWindowTitle(QStringLiteral("Tavrin panel"));
    // A QWidget subclass draws the border from its style sheet only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#trayPanel { border: 1px solid palette(mid); border-radius: 8px; }"));
    m_status->setObjectName(QStringLiteral("statusLine"));
    m_status->setWordWrap(true);
    m_status->setForegroundRole(QPalette::PlaceholderText);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_openMainWindow);
    buttons->addStretch();
    buttons->addWidget(m_quit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    layout->addWidget(m_title);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    setFixedWidth(320);

    connect(m_openMainWindow, &QPushButton::clicked, this, &TrayPanel::openMainWindowRequested);
    connect(m_quit, &QPushButton::clicked, this, &TrayPanel::quitRequested);
    applyFonts();
}

void TrayPanel::setStatus(const QString& status)
{
    m_status->setText(PlatformText::shown(status));
}

QString TrayPanel::status() const
{
    return m_status->text();
}

void TrayPanel::showAt(const QRect& icon)
{
    // Settles the size first, as the placement below is worked out from it.
    adjustSize();
    const QScreen* screen = icon.isValid() ? QGuiApplication::screenAt(icon.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        move(PanelPlacement::topLeft(icon, size(), screen->availableGeometry()));
    show();
    raise();
    activateWindow();
}

void TrayPanel::showAsWindow()
{
    m_standingWindow = true;
    // Changing the flags hides a visible widget, so show() has to follow.
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("Tavrin panel"));
    adjustSize();
    show();
    raise();
}

void TrayPanel::dismiss()
{
    if (!m_standingWindow)
        hide();
}

bool TrayPanel::hiddenJustNow() const
{
    constexpr qint64 clickSpanMs = 300;
    // The timer is invalid until the first hide, so a panel never hidden gives false; hidden 120
    // ms ago gives true, 300 ms ago false.
    return m_sinceHidden.isValid() && m_sinceHidden.elapsed() < clickSpanMs;
}

void TrayPanel::hideEvent(QHideEvent* event)
{
    m_sinceHidden.start();
    QWidget::hideEvent(event);
}

bool TrayPanel::event(QEvent* event)
{
    if (event->type() == Typography::scaleChangedEvent())
        applyFonts();
    // Like a drop-down, the panel goes away when the user turns elsewhere.
    if (event->type() == QEvent::WindowDeactivate && !m_standingWindow)
        hide();
    return QWidget::event(event);
}

// Runs at construction and again on a scale change, since fonts set on the labels do not follow
// the scale by themselves.
void TrayPanel::applyFonts()
{
    m_title->setFont(bfont(this, TextStyle::headline));
    m_status->setFont(bfont(this, TextStyle::callout));
}

} // namespace tavrin

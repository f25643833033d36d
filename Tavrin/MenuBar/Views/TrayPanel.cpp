/*
 * Wraps the panel's content in a window with two modes: a drop-down that hides when it loses
 * activation, and, once showAsWindow has run, a standing window for the rest of the object's life.
 * Each hide restarts the timer that hiddenJustNow reads.
 */
#include "Tavrin/MenuBar/Views/TrayPanel.h"

#include "Tavrin/MenuBar/PanelPlacement.h"
#include "Tavrin/MenuBar/Views/MenuBarPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace tavrin {

TrayPanel::TrayPanel(WibbeltStore& store, const MainRegistry* registry, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_content(new MenuBarPanel(store, registry, this))
{
    setObjectName(QStringLiteral("trayPanel"));
    setWindowTitle(QStringLiteral("Tavrin panel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#trayPanel { border: 1px solid palette(mid); border-radius: 8px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    // Ties the window to the layout's size hint, so it follows the content and cannot be resized
    // by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_content, &MenuBarPanel::openMainWindowRequested, this, &TrayPanel::openMainWindowRequested);
    connect(m_content, &MenuBarPanel::quitRequested, this, &TrayPanel::quitRequested);
}

QString TrayPanel::status() const
{
    return m_content->statusText();
}

void TrayPanel::showAt(const QRect& icon)
{
    // The size has to be current before it is used to compute the position.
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
    // Changing the flags of a visible widget hides it, so the show below is needed even when the
    // panel was already open.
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
    // The timer is invalid until the first hide, and the answer is then false.
    return m_sinceHidden.isValid() && m_sinceHidden.elapsed() < clickSpanMs;
}

void TrayPanel::hideEvent(QHideEvent* event)
{
    m_sinceHidden.start();
    QWidget::hideEvent(event);
}

bool TrayPanel::event(QEvent* event)
{
    // Like a drop-down, the panel goes away when the user turns elsewhere.
    if (event->type() == QEvent::WindowDeactivate && !m_standingWindow)
        hide();
    return QWidget::event(event);
}

} // namespace tavrin

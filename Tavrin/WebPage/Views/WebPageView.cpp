/*
 * Puts a toolbar over a web engine view and settles where each address goes. Back, forward and
 * reload drive the view directly. Top-frame navigation that the link page refuses arrives as
 * outsideAddress and ends in handOut(), as do the browser button and a first address that is not a
 * web page; handOut() sorts the address once more before anything reaches the desktop. The
 * constructor only builds the widgets: loading waits for the first show event and then runs from
 * the event loop.
 */
#include "Tavrin/WebPage/Views/WebPageView.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/WebPage/Views/WebEngineStart.h"
#include "Tavrin/WebPage/Views/WebLinkPage.h"
#include "Tavrin/WebPage/WebAddress.h"
#include "common/PlatformText.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace tavrin {

namespace {

// Stands in when the hooks bring no `ask`. Cancel is the default choice because a page's script
// can set off this question without a click from the user.
void askInBox(QWidget& parent, const QUrl& address, std::function<void()> handOut)
{
    Confirmation::askThen(parent,
                          {.title = QStringLiteral("Open Outside Tavrin?"),
                           .message = webAddress::outsideQuestion(address),
                           .confirm = QStringLiteral("Open"),
                           .cancelByDefault = true},
                          std::move(handOut));
}

// The toolbar row, its bottom edge drawn as the divider above the web view.
class WebPageToolbar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(Color::primary(palette(), 0.12));
        // The last pixel row is height() - 1: a bar 41 pixels high draws its line at y = 40.
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
};

} // namespace

WebPageView::WebPageView(QUrl address, QString title, DesktopOpener& desktop, WebPageHooks hooks, QWidget* parent)
    : QWidget(parent),
      m_address(std::move(address)),
      m_title(std::move(title)),
      m_desktop(desktop),
      m_hooks(std::move(hooks))
{
    // Calling an empty std::function throws, so the default goes in here and handOut() can call
    // the hook unchecked.
    if (!m_hooks.ask)
        m_hooks.ask = askInBox;
    setObjectName(QStringLiteral("webPage"));
    setMinimumSize(640, 480);
    // This has to stay ahead of the QWebEngineView below: it may set an environment variable,
    // which has to be in place before the engine starts.
    WebEngineStart::prepare();
    m_view = new QWebEngineView(this);
    // The view is the page's parent, so m_page lives as long as m_view does.
    m_page = new WebLinkPage(m_view);
    m_view->setPage(m_page);
    connect(m_page, &WebLinkPage::outsideAddress, this, &WebPageView::handOut);
    for (const auto action : {QWebEnginePage::Back, QWebEnginePage::Forward})
        connect(m_page->action(action), &QAction::changed, this, &WebPageView::followHistory);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The order matters: buildToolbar() connects its buttons to m_view, which must exist by now,
    // and followHistory() below needs the buttons made here.
    column->addWidget(buildToolbar());
    column->addWidget(m_view, 1);
    followHistory();
}

QWidget* WebPageView::buildToolbar()
{
    auto* bar = new WebPageToolbar(this);
    bar->setObjectName(QStringLiteral("webPageToolbar"));
    auto* row = new QHBoxLayout(bar);
    // One more pixel at the bottom for the divider.
    row->setContentsMargins(12, 8, 12, 9);
    row->setSpacing(6);
    m_back = toolButton(QStringLiteral("chevron.left"), QStringLiteral("Back"));
    m_forward = toolButton(QStringLiteral("chevron.right"), QStringLiteral("Forward"));
    // The page's own history: what it showed before, inside the window.
    liveReachArea::shows(m_back);
    liveReachArea::shows(m_forward);
    m_reload = toolButton(QStringLiteral("arrow.clockwise"), QStringLiteral("Reload"));
    m_host = new KitLabel(webAddress::label(m_address), bar);
    m_host->setObjectName(QStringLiteral("webPageHost"));
    m_host->style(TextStyle::caption).tone(KitLabel::Tone::secondary).maxLines(1);
    // The label takes the spare width, which pushes the copy and browser buttons to the right
    // edge.
    m_host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_copy = toolButton(QStringLiteral("doc.on.doc"), QStringLiteral("Copy URL"));
    m_open = toolButton(QStringLiteral("safari"), QStringLiteral("Open in Default Browser"));
    m_open->setText(PlatformText::onControl(QStringLiteral("Open in Browser")));
    m_open->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // toolButton() makes its buttons without a parent; adding them to the bar's layout hands them
    // to the bar, which then owns them.
    for (QWidget* item :
         {static_cast<QWidget*>(m_back), static_cast<QWidget*>(m_forward), static_cast<QWidget*>(m_reload),
          static_cast<QWidget*>(m_host), static_cast<QWidget*>(m_copy), static_cast<QWidget*>(m_open)})
        row->addWidget(item);
    connect(m_back, &QToolButton::clicked, m_view, &QWebEngineView::back);
    connect(m_forward, &QToolButton::clicked, m_view, &QWebEngineView::forward);
    connect(m_reload, &QToolButton::clicked, m_view, &QWebEngineView::reload);
    connect(m_copy, &QToolButton::clicked, this, &WebPageView::copyAddress);
    // The address is read at the click, so the browser gets what the view shows then and not what
    // it showed when the toolbar was built.
    connect(m_open, &QToolButton::clicked, this, [this] { handOut(currentAddress()); });
    return bar;
}

QToolButton* WebPageView::toolButton(const QString& symbol, const QString& tip)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(QIcon(Icons::pixmap(symbol, 16, Color::primary(palette()), devicePixelRatioF())));
    button->setToolTip(PlatformText::shown(tip));
    return button;
}

QUrl WebPageView::currentAddress() const
{
    return webAddress::current(m_view->url(), m_address);
}

void WebPageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // exchange() returns the old value: the first show sees false and goes on, each later one sees
    // true and stops. Showing the page again therefore does not reload it or disturb its history.
    if (std::exchange(m_started, true))
        return;
    // After the show: an address that asks first must not ask while the window is being built.
    QMetaObject::invokeMethod(this, &WebPageView::start, Qt::QueuedConnection);
}

void WebPageView::start()
{
    if (webAddress::route(m_address) == WebAddressRoute::InView)
        m_view->load(m_address);
    else
        handOut(m_address);
}

// Copies the state of the engine's own Back and Forward actions to the buttons. The constructor
// calls it once because no change has been signalled yet at that point.
void WebPageView::followHistory()
{
    m_back->setEnabled(m_page->action(QWebEnginePage::Back)->isEnabled());
    m_forward->setEnabled(m_page->action(QWebEnginePage::Forward)->isEnabled());
}

void WebPageView::copyAddress()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(currentAddress().toString());
}

// The one way out to the desktop. A web page gets here from the browser button and needs no
// question, since the click was the request.
void WebPageView::handOut(const QUrl& address)
{
    switch (webAddress::route(address)) {
    case WebAddressRoute::InView:
        m_desktop.openLink(address);
        return;
    case WebAddressRoute::AskFirst:
        // The address is captured by value: the answer may come after this call has returned, when
        // the caller's reference is no longer valid. Capturing `this` relies on the hook's promise
        // not to run `handOut` once the page has gone.
        m_hooks.ask(*this, address, [this, address] { m_desktop.openLink(address); });
        return;
    case WebAddressRoute::Never:
        return;
    }
}

} // namespace tavrin

#pragma once

// One web address inside the main window: a slim toolbar (back, forward, reload, the site's
// host, copy the address, open it in the browser) above an engine view that fills the rest.
// The page is made for one address and keeps its view and history for its life; another
// address is another page. The first load starts when the page is first shown. Only web
// pages load here: any other address is asked about before it goes to the desktop's
// application for it.

#include <QUrl>
#include <QWidget>

#include <functional>

class QToolButton;
class QWebEngineView;

namespace tavrin {

class DesktopOpener;
class KitLabel;
class WebLinkPage;

struct WebPageHooks {
    // Asked before an address leaves for another application; `handOut` runs once the user
    // agrees, and never after the page has gone. Empty: a confirmation over the page.
    std::function<void(QWidget& parent, const QUrl& address, std::function<void()> handOut)> ask;
};

class WebPageView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebPageView)
public:
    // What leaves the page goes to `desktop`.
    WebPageView(QUrl address, QString title, DesktopOpener& desktop, WebPageHooks hooks = {},
                QWidget* parent = nullptr);

    const QUrl& address() const { return m_address; }
    const QString& pageTitle() const { return m_title; }
    // The address shown now; the page's own address until the view has one.
    QUrl currentAddress() const;

    QToolButton* backButton() const { return m_back; }
    QToolButton* forwardButton() const { return m_forward; }
    QToolButton* reloadButton() const { return m_reload; }
    KitLabel* hostLabel() const { return m_host; }
    QToolButton* copyButton() const { return m_copy; }
    QToolButton* openButton() const { return m_open; }
    QWebEngineView* webView() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildToolbar();
    QToolButton* toolButton(const QString& symbol, const QString& tip);
    void start();
    void followHistory();
    void copyAddress();
    // Hands the address to the desktop: a web page at once, another address once the user agrees.
    void handOut(const QUrl& address);

    QUrl m_address;
    QString m_title;
    DesktopOpener& m_desktop;
    WebPageHooks m_hooks;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QToolButton* m_reload = nullptr;
    KitLabel* m_host = nullptr;
    QToolButton* m_copy = nullptr;
    QToolButton* m_open = nullptr;
    QWebEngineView* m_view = nullptr;
    WebLinkPage* m_page = nullptr;
    bool m_started = false;
};

} // namespace tavrin

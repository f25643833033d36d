#pragma once

// The engine page behind the in-app web page. It lets only web pages load: a navigation of the
// top frame to any other address is refused and reported, so that the page can ask the user
// before the address leaves for another application; a frame inside the page is refused
// silently. Everything else (new windows, downloads, errors) keeps the engine's defaults.

#include <QWebEnginePage>

namespace tavrin {

class WebLinkPage final : public QWebEnginePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebLinkPage)
public:
    explicit WebLinkPage(QObject* parent = nullptr);

Q_SIGNALS:
    // The top frame was to go to an address of another application; told after the engine
    // has been answered, never from inside its call.
    void outsideAddress(const QUrl& address);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

} // namespace tavrin

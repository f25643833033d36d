#pragma once

// What other features read of the window's web page: the address it shows, which a feature that
// opened its own page there answers with. The web page's slice provides it while it lives.

#include <QUrl>

#include <optional>

namespace tavrin {

class WebPageReading {
public:
    // None while the page is empty.
    virtual const std::optional<QUrl>& address() const = 0;

protected:
    WebPageReading() = default;
    ~WebPageReading() = default;
    WebPageReading(const WebPageReading&) = default;
    WebPageReading& operator=(const WebPageReading&) = default;
};

} // namespace tavrin

#pragma once

// The address and heading of the web tool page ("tool:web"). Another address is another page
// with a history of its own; the main window reads both through its web page port, the other
// features the address through the read model.

#include "Tavrin/ReadModel/WebPageReading.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace tavrin {

class WibbeltStore;

class WebPageStore final : public QObject, public WebPageReading {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebPageStore)

public:
    explicit WebPageStore(WibbeltStore& store);
    ~WebPageStore() override;

    const std::optional<QUrl>& address() const override { return m_address; }
    const QString& title() const { return m_title; }

    // Puts `address` under `title` (the address's text when there is none) and selects the web
    // tool page, in one change: the window never hosts the new address under the old heading.
    void show(const QUrl& address, const QString& title);
    // The address and heading alone, the selection untouched; no address: an empty page.
    void set(std::optional<QUrl> address, QString title);

Q_SIGNALS:
    void changed();

private:
    WibbeltStore& m_store;
    std::optional<QUrl> m_address;
    QString m_title;
};

} // namespace tavrin

#pragma once

// The line along the bottom of the detail column: whether the AI is ready, the running scan
// (a click opens its page) and the store's status message. It follows the store's status, scan,
// AI back end and configuration by itself.

#include <QWidget>

class QLabel;
class QPushButton;

namespace tavrin {

class KitLabel;
class WibbeltStore;

class DetailStatusBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailStatusBar)
public:
    explicit DetailStatusBar(WibbeltStore& store, QWidget* parent = nullptr);

    // Reads the store again.
    void refresh();
    QString readinessText() const;
    QString scanText() const;
    QString messageText() const;
    // The message whole, as its tool tip holds it; empty while none shows.
    QString messageTip() const;
    bool aiReady() const { return m_aiReady; }

private:
    WibbeltStore& m_store;
    QLabel* m_dot;
    QLabel* m_readiness;
    QLabel* m_scanDot;
    QPushButton* m_scan;
    QLabel* m_messageDot;
    KitLabel* m_message;
    bool m_aiReady = false;
};

} // namespace tavrin

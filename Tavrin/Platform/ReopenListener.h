#pragma once

#include <QObject>

#include <functional>

namespace tavrin {

// Receives the reopen signal of the single-instance rule from the session bus.
class ReopenListener final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReopenListener)
public:
    ReopenListener(std::function<void()> onReopen, QObject* parent);

public Q_SLOTS:
    void reopen(const QString& bundleIdentifier);

private:
    std::function<void()> m_onReopen;
};

} // namespace tavrin

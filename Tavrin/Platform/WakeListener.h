#pragma once

// Says woke() when the machine is back from a suspend: the login manager announces the suspend
// and the wake with PrepareForSleep on the system bus. Without the login manager, or its bus,
// it never says anything, and those who listen find out by other means.

#include <QDBusConnection>
#include <QObject>

namespace tavrin {

class WakeListener final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WakeListener)

public:
    static const QString service;
    static const QString path;
    static const QString interface;

    explicit WakeListener(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

Q_SIGNALS:
    void woke();

private Q_SLOTS:
    // true as the machine goes to sleep, false once it is awake again.
    void prepareForSleep(bool sleeping);
};

} // namespace tavrin

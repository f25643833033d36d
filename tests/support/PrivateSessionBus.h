#pragma once

// A D-Bus session bus of the test's own (dbus-daemon --session), made this process's session
// bus through DBUS_SESSION_BUS_ADDRESS, so that children started later share it. The daemon
// is never stopped by hand: D-Bus connections of this process must outlive it, so it ends
// with the process.

#include <QByteArray>
#include <QStringList>

class QProcess;

namespace tavrin::test {

class PrivateSessionBus final {
public:
    // Starts the daemon and sets the address; fails the test when it cannot.
    static void start();
    // Whether a name has an owner on the bus (asked with dbus-send).
    static bool hasOwner(const QString& name);
    static QByteArray address();
    // dbus-daemon's arguments for a session bus that prints its address, listens on an abstract
    // socket of its own (no file is left, and no temporary folder is too long for it) and
    // activates no service of the machine's.
    static QStringList daemonArguments();
    // Writes the bus configuration into the test's temporary folder and returns its path.
    static QString busConfiguration();
};

} // namespace tavrin::test

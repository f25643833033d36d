#pragma once

// Which peers a link from outside (a copied link, a mail, a callout) may be read from: public
// addresses only, never this machine nor its networks, nor any address of this machine's own
// interfaces (read from the system at each check: one may come and go at any time). The exchange asks it of the address
// it is about to connect to, after the name was resolved, so no spelling of an address (2130706433, 0x7f.1, 127.1,
// [::ffff:127.0.0.1]) and no name that resolves anew between two looks passes.

#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>

namespace tavrin::publicAddress {

// What `address` is when it is no public one ("a loopback address", "a private address", …,
// "an address of this computer"); empty for a public address.
QString notPublic(const QHostAddress& address);

// One address and port reached all the same: a stand-in server of this machine.
struct Endpoint {
    QHostAddress address;
    quint16 port = 0;
};

// Why a connection to `address` and `port` is not made; empty when it may be.
using PeerRefusal = std::function<QString(const QHostAddress& address, quint16 port)>;

// The rule of links from outside: only a public address, or one of `alsoReached`.
PeerRefusal onlyPublic(QList<Endpoint> alsoReached = {});

} // namespace tavrin::publicAddress

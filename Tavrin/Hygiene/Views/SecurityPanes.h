#pragma once

// The settings pages the security rows and tiles open: the firewall, the disk's encryption, and
// the system's protections.

#include <QUrl>

namespace tavrin::securityPanes {

QUrl firewall();
QUrl fileVault();
QUrl security();

} // namespace tavrin::securityPanes

#pragma once

// The settings pages the security rows and tiles open: the firewall, the disk's encryption, and
// the system's protections.

#include <QUrl>

namespace tavrin {
class WibbeltStore;
}

namespace tavrin::securityPanes {

QUrl firewall();
QUrl fileVault();
QUrl security();

// Opens a settings page on this desktop; where nothing here opens it, the status line says where
// to look instead.
void open(WibbeltStore& store, const QUrl& pane);

} // namespace tavrin::securityPanes

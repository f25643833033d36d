/*
 * Holds the addresses of three settings pages and opens one through the store's desktop, with a
 * status line as the fallback.
 */
#include "Tavrin/Hygiene/Views/SecurityPanes.h"

#include "Tavrin/Hygiene/HygieneLog.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Platform/DesktopSettings.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::securityPanes {

QUrl firewall()
{
    // Parsed on the first call only; later calls copy the same value.
    static const QUrl pane(QStringLiteral("x-apple.systempreferences:com.apple.Network-Settings.extension?Firewall"));
    return pane;
}

QUrl fileVault()
{
    static const QUrl pane(
        QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?FileVault"));
    return pane;
}

QUrl security()
{
    static const QUrl pane(QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension"));
    return pane;
}

void open(WibbeltStore& store, const QUrl& pane)
{
    if (store.desktop().openLink(pane))
        return;
    // The hint needs a place known for this address; without one, a failed opening reports
    // nothing.
    if (const std::optional<DesktopSettings::Place> place = DesktopSettings::placeOf(pane))
        store.reportStatus(lcHygiene(), DesktopSettings::whereToLook(*place));
}

} // namespace tavrin::securityPanes

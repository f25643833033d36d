#include "Tavrin/Hygiene/Views/SecurityPanes.h"

namespace tavrin::securityPanes {

QUrl firewall()
{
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

} // namespace tavrin::securityPanes

#include "Tavrin/Mail/MailStoreSetup.h"

#include "MailKit/ImapNetworkTransport.h"
#include "Tavrin/Mail/MailKeychain.h"
#include "Tavrin/Mail/MailPaths.h"

#include <QProcessEnvironment>

namespace tavrin {

MailStoreSetup MailStoreSetup::standard()
{
    MailStoreSetup setup;
    setup.cacheDir = MailPaths::headerCacheDir();
    setup.logPath = MailPaths::defaultLogPath();
    setup.networkAllowed = QProcessEnvironment::systemEnvironment().value(QStringLiteral("WIBBELT_BRIDGE"))
        != QStringLiteral("1");
    setup.password = [](const QString& konto) { return MailKeychain::read(konto); };
    setup.connect = [] { return std::make_unique<mail::ImapNetworkTransport>(std::chrono::seconds(60)); };
    return setup;
}

} // namespace tavrin

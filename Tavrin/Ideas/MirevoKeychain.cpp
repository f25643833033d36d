/*
 * Names the keychain item after the running bundle, so differently identified builds keep separate
 * tokens, and converts the token to and from UTF-8. The environment variable affects reading only;
 * write and forget still act on the keychain.
 */
#include "Tavrin/Ideas/MirevoKeychain.h"

#include "Tavrin/Ideas/MirevoClient.h"
#include "common/Locations.h"

#include <QProcessEnvironment>
#include <QStringConverter>

namespace tavrin::MirevoKeychain {

KeychainItem item()
{
    const std::optional<QString> bundle = locations::bundleIdentifier();
    const QString service = bundle ? *bundle : locations::releaseBundleIdentifier() + QStringLiteral(".unbundled");
    return {service + QStringLiteral(".mirevo"), QStringLiteral("token")};
}

std::optional<QString> read()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both conditions are needed: the variable is ignored unless the endpoint is local. A variable
    // that is set but empty still wins and gives an empty token.
    if (environment.contains(QStringLiteral("BRUMMHOLT_MIREVO_TOKEN"))
        && MirevoClient::isLocal(MirevoClient::endpointNow()))
        return environment.value(QStringLiteral("BRUMMHOLT_MIREVO_TOKEN"));
    const KeychainLookup lookup = Keychain::shared()->read(item());
    if (!lookup.value)
        return std::nullopt;
    auto decode = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString token = decode(*lookup.value);
    // Only meaningful after the decoding above; bytes that are not valid UTF-8 count as no token.
    if (decode.hasError())
        return std::nullopt;
    return token;
}

bool write(const QString& token)
{
    return Keychain::shared()->write(item(), token.toUtf8()).ok();
}

void forget()
{
    (void)Keychain::shared()->remove(item());
}

} // namespace tavrin::MirevoKeychain

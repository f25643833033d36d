/*
 * Both directions go through item(), so what write() stores is what read() looks up, and both
 * trim, so outer white space never reaches a caller.
 */
#include "Tavrin/Cloudflare/CloudflareKeychain.h"

#include "common/Locations.h"
#include "common/Utf8.h"

namespace tavrin::CloudflareKeychain {

KeychainItem item()
{
    return {locations::releaseBundleIdentifier() + QStringLiteral(".cloudflare"), QStringLiteral("api-token")};
}

std::optional<QString> read()
{
    const KeychainLookup lookup = Keychain::shared()->read(item());
    if (!lookup.value)
        return std::nullopt;
    // Bytes that do not decode become an empty string and so read as absent too.
    const QString token = utf8::decode(*lookup.value).value_or(QString()).trimmed();
    if (token.isEmpty())
        return std::nullopt;
    return token;
}

KeychainResult write(const QString& token)
{
    const auto keychain = Keychain::shared();
    const QString trimmed = token.trimmed();
    if (trimmed.isEmpty())
        return keychain->remove(item());
    return keychain->write(item(), trimmed.toUtf8());
}

} // namespace tavrin::CloudflareKeychain

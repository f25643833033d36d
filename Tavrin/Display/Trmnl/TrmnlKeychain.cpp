/*
 * Reads, writes and deletes one keychain item; item() works out its address afresh each time, so
 * the three operations agree on it.
 */
#include "Tavrin/Display/Trmnl/TrmnlKeychain.h"

#include "common/Locations.h"
#include "common/Utf8.h"

namespace tavrin::TrmnlKeychain {

KeychainItem item()
{
    // The suffix belongs to the fallback only: a process without an identifier uses a service
    // ending in ".unbundled.trmnl".
    const QString bundle = locations::bundleIdentifier().value_or(locations::releaseBundleIdentifier()
                                                                  + QStringLiteral(".unbundled"));
    return {bundle + QStringLiteral(".trmnl"), QStringLiteral("webhook")};
}

std::optional<QString> read()
{
    const KeychainLookup lookup = Keychain::shared()->read(item());
    if (!lookup.value)
        return std::nullopt;
    return utf8::decode(*lookup.value);
}

bool save(const QString& text)
{
    return bool(Keychain::shared()->write(item(), text.toUtf8()));
}

bool remove()
{
    return bool(Keychain::shared()->remove(item()));
}

} // namespace tavrin::TrmnlKeychain

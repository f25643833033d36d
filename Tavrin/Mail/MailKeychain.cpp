/*
 * Reads, replaces and deletes one password per mail account in the keychain. Each operation first
 * turns the account key into an item and stops there if the key is not valid, so the keychain is
 * not touched for such a key.
 */
#include "Tavrin/Mail/MailKeychain.h"

#include "common/Locations.h"
#include "common/Utf8.h"
#include "portfolio-library/MailHeaderCache.h"

namespace tavrin::MailKeychain {

QString service(const std::optional<QString>& bundle)
{
    // The extra ".unbundled" keeps passwords of a process without a bundle apart from those of the
    // released application.
    const QString base = bundle ? *bundle : locations::releaseBundleIdentifier() + QStringLiteral(".unbundled");
    return base + QStringLiteral(".mail");
}

std::optional<KeychainItem> item(const QString& konto)
{
    if (!MailHeaderCache::isValidKonto(konto))
        return std::nullopt;
    return KeychainItem{service(locations::bundleIdentifier()), konto};
}

std::optional<QString> read(const QString& konto)
{
    const auto named = item(konto);
    if (!named)
        return std::nullopt;
    const KeychainLookup lookup = Keychain::shared()->read(*named);
    if (!lookup.value)
        return std::nullopt;
    return utf8::decode(*lookup.value);
}

bool write(const QString& password, const QString& konto)
{
    const auto named = item(konto);
    if (!named)
        return false;
    const auto keychain = Keychain::shared();
    // The result of the removal is not looked at; only the write decides what is returned.
    keychain->remove(*named);
    return keychain->write(*named, password.toUtf8()).ok();
}

void remove(const QString& konto)
{
    if (const auto named = item(konto))
        Keychain::shared()->remove(*named);
}

} // namespace tavrin::MailKeychain

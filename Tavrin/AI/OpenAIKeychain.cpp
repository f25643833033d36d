/*
 * Keeps one process-wide copy of the key in front of the keychain, in one of three states: not yet
 * asked, known to be absent, or the text itself. read() fills the copy on first use, and write()
 * replaces it together with the item. Both hold the same mutex across their keychain calls, so a
 * read waits until a running write is done.
 */
#include "Tavrin/AI/OpenAIKeychain.h"

#include "common/Locations.h"
#include "common/RunOnIoPool.h"
#include "common/Utf8.h"

#include <mutex>
#include <variant>

namespace tavrin::OpenAIKeychain {

namespace {

struct NotYetRead {};
struct KnownAbsent {};
using CacheState = std::variant<NotYetRead, KnownAbsent, QString>;

std::mutex& cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

CacheState& cache()
{
    static CacheState state = NotYetRead{};
    return state;
}

std::optional<QString> readKeychain()
{
    const KeychainLookup lookup = Keychain::shared()->read(item());
    if (!lookup.value)
        return std::nullopt;
    return utf8::decode(*lookup.value);
}

} // namespace

KeychainItem item()
{
    return {locations::releaseBundleIdentifier() + QStringLiteral(".openai-endpoint"), QStringLiteral("api-key")};
}

std::optional<QString> read()
{
    std::lock_guard lock(cacheMutex());
    CacheState& state = cache();
    if (std::holds_alternative<NotYetRead>(state)) {
        // A lookup without a value is remembered too, so the keychain is not asked again until
        // write() or resetCache() changes the state.
        if (auto key = readKeychain())
            state = *key;
        else
            state = KnownAbsent{};
    }
    if (const auto* key = std::get_if<QString>(&state))
        return *key;
    return std::nullopt;
}

KeychainResult write(const QString& key)
{
    std::lock_guard lock(cacheMutex());
    const auto keychain = Keychain::shared();
    // The old item goes first in either case; the result of the removal is reported only when no
    // new key follows.
    const KeychainResult removed = keychain->remove(item());
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty()) {
        cache() = KnownAbsent{};
        return removed;
    }
    cache() = trimmed;
    return keychain->write(item(), trimmed.toUtf8());
}

void resetCache()
{
    std::lock_guard lock(cacheMutex());
    cache() = NotYetRead{};
}

QCoro::Task<std::optional<QString>> load()
{
    // Named std::function job: a lambda's own type in a coroutine frame has no linkage.
    const std::function<std::optional<QString>()> job = [] { return read(); };
    co_return co_await runOnIoPool(job);
}

} // namespace tavrin::OpenAIKeychain

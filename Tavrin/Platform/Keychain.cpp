/*
 * Keeps the process-wide keychain in one mutex-guarded slot, filled on the first request unless
 * something was installed before.
 */
#include "Tavrin/Platform/Keychain.h"

#include "Tavrin/Platform/SecretServiceKeychain.h"

#include <mutex>

namespace tavrin {

namespace {

std::mutex& sharedMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Keychain>& sharedSlot()
{
    static std::shared_ptr<Keychain> keychain;
    return keychain;
}

} // namespace

std::shared_ptr<Keychain> Keychain::shared()
{
    std::lock_guard lock(sharedMutex());
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_shared<SecretServiceKeychain>();
    return slot;
}

void Keychain::install(std::shared_ptr<Keychain> keychain)
{
    std::lock_guard lock(sharedMutex());
    // Installing null empties the slot, so the next shared() creates the default store again.
    sharedSlot() = std::move(keychain);
}

} // namespace tavrin

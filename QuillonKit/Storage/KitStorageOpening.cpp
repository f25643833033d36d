/*
 * Tries the file store first and falls back to the in-memory one when its constructor throws
 * KitStorageError.
 */
#include "QuillonKit/Storage/KitStorageOpening.h"

#include "QuillonKit/KitStateLog.h"
#include "QuillonKit/Storage/FileStorage.h"
#include "QuillonKit/Storage/InMemoryStorage.h"
#include "QuillonKit/Storage/KitStorageError.h"
#include "QuillonKit/Storage/SecretServiceCredentials.h"

namespace tavrin::quillon {

std::shared_ptr<QVNStorage> openKitStorage(const std::optional<QString>& directory,
                                           std::shared_ptr<KitCredentials> credentials)
{
    if (!credentials)
        credentials = std::make_shared<SecretServiceCredentials>();
    try {
        return std::make_shared<FileStorage>(directory, std::move(credentials));
    } catch (const KitStorageError& error) {
        qCWarning(lcKitState).noquote() << "The kit keeps its state in memory for this run only:" << error.what();
        // The choice is made once: a later failure of an opened file store reaches its caller and
        // does not switch stores. In memory, secret records stay in the hash as well, and the
        // credential store is not used.
        return std::make_shared<InMemoryStorage>();
    }
}

} // namespace tavrin::quillon

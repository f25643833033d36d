#pragma once

// The kit's store for a run: files in the kit's folder, or, when that folder cannot be made,
// the memory of this process, with a warning in the log (nothing then survives the run).

#include "QuillonKit/Storage/QVNStorage.h"

#include <memory>
#include <optional>

namespace tavrin::quillon {

class KitCredentials;

// `directory` absent: the default folder; `credentials` absent: the user's keyring.
std::shared_ptr<QVNStorage> openKitStorage(const std::optional<QString>& directory = std::nullopt,
                                           std::shared_ptr<KitCredentials> credentials = nullptr);

} // namespace tavrin::quillon

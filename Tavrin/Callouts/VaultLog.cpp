/*
 * Defines the single logging category object that the vault header only declares.
 */
#include "Tavrin/Callouts/VaultLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcVault, "tavrin.vault")

} // namespace tavrin

/*
 * Defines the category object behind lcKitClient, which the header only declares.
 */
#include "QuillonKit/KitClientLog.h"

namespace tavrin::quillon {

Q_LOGGING_CATEGORY(lcKitClient, "tavrin.quillonkit.client")

} // namespace tavrin::quillon

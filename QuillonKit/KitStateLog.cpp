/*
 * Defines the category object behind lcKitState, which the header only declares.
 */
#include "QuillonKit/KitStateLog.h"

namespace tavrin::quillon {

Q_LOGGING_CATEGORY(lcKitState, "tavrin.quillonkit.state")

} // namespace tavrin::quillon

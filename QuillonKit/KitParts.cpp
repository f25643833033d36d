/*
 * Overwrites the access, the live link and the slot with the context's; other parts stay
 * untouched.
 */
#include "QuillonKit/KitParts.h"

#include "QuillonKit/QVNKitContext.h"

namespace tavrin::quillon {

void KitParts::useContext(QVNKitContext& context)
{
    access = &context.access();
    liveLink = &context.liveLink();
    slot = context.slot();
}

} // namespace tavrin::quillon

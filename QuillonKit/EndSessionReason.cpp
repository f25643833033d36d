/*
 * Maps each end reason to its fixed wire text.
 */
#include "QuillonKit/EndSessionReason.h"

namespace tavrin::quillon {

QString toString(EndSessionReason reason)
{
    switch (reason) {
    case EndSessionReason::completed:
        return QStringLiteral("completed");
    case EndSessionReason::lifecycleFlush:
        return QStringLiteral("lifecycle_flush");
    case EndSessionReason::timeout:
        return QStringLiteral("timeout");
    case EndSessionReason::abandoned:
        return QStringLiteral("abandoned");
    }
    // Reached only by a value outside the four enumerators, and gives a null QString.
    return {};
}

} // namespace tavrin::quillon

/*
 * Calls the plugged-in functions synchronously; the tracker is tested first because an empty
 * std::function throws when called.
 */
#include "Tavrin/Store/StoreHooks.h"

namespace tavrin {

void StoreHooks::runSteeringHooks() const
{
    for (const Hook& hook : m_steeringHooks)
        hook();
}

void StoreHooks::trackError(const QString& text) const
{
    if (m_errorTracker)
        m_errorTracker(text);
}

} // namespace tavrin

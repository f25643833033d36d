/*
 * Collects connectors while a list is being registered and runs them in connect(), once the store
 * and a context object are there. Nothing is observed before that call.
 */
#include "Tavrin/MainWindow/ListWatch.h"

namespace tavrin {

ListWatch& ListWatch::store(StoreAspects aspects)
{
    m_connectors.push_back([aspects](WibbeltStore& store, QObject* context, const Reread& reread) {
        // One signal may carry several areas; it triggers a single reread for this connector,
        // however many match.
        QObject::connect(&store, &WibbeltStore::changed, context, [aspects, reread](StoreAspects changed) {
            if (changed.testAnyFlags(aspects))
                reread();
        });
    });
    return *this;
}

ListWatch& ListWatch::also(const ListWatch& other)
{
    // Copies the connectors, so signals added to `other` afterwards aren't picked up.
    m_connectors.insert(m_connectors.end(), other.m_connectors.begin(), other.m_connectors.end());
    return *this;
}

void ListWatch::connect(WibbeltStore& store, QObject* context, const Reread& reread) const
{
    for (const auto& connector : m_connectors)
        connector(store, context, reread);
}

} // namespace tavrin

#pragma once

// The signals after which a list may read differently (its badge, live subtitle and header
// actions): areas of the store's own state and signals of feature slices. The feature that
// registers the list names them; the main window connects them when it is built and re-reads
// that list alone when one fires. A slice not attached by then is passed over.

#include "Tavrin/Store/StoreAspect.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace tavrin {

class ListWatch final {
public:
    using Reread = std::function<void()>;

    // A write to one of these areas of the store's state.
    ListWatch& store(StoreAspects aspects);
    // A change of this one value of the store's state (a write of its area that leaves it as it
    // was is passed over).
    template <class T>
    ListWatch& storeValue(T StoreState::*field)
    {
        m_connectors.push_back([field](WibbeltStore& store, QObject* context, const Reread& reread) {
            auto last = std::make_shared<T>(store.state().*field);
            QObject::connect(&store, &WibbeltStore::changed, context, [&store, field, last, reread] {
                if (store.state().*field == *last)
                    return;
                *last = store.state().*field;
                reread();
            });
        });
        return *this;
    }
    // This signal of the attached slice of its class, whatever it carries.
    template <class Slice, class... Args>
    ListWatch& slice(void (Slice::*signal)(Args...))
    {
        m_connectors.push_back([signal](WibbeltStore& store, QObject* context, const Reread& reread) {
            if (Slice* found = store.findSlice<Slice>())
                QObject::connect(found, signal, context, [reread] { reread(); });
        });
        return *this;
    }

    // What `connector` connects: a part of the store's read model, which knows no slice class.
    ListWatch& follow(std::function<void(WibbeltStore&, QObject*, const Reread&)> connector)
    {
        m_connectors.push_back(std::move(connector));
        return *this;
    }

    // The signals of `other` as well.
    ListWatch& also(const ListWatch& other);

    // Calls `reread` after each of the signals, as long as `context` lives.
    void connect(WibbeltStore& store, QObject* context, const Reread& reread) const;
    bool empty() const { return m_connectors.empty(); }

private:
    std::vector<std::function<void(WibbeltStore&, QObject*, const Reread&)>> m_connectors;
};

} // namespace tavrin

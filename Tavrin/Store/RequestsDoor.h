#pragma once

// The shape of a feature's door: a slice where the features that ask another feature find its
// requests (`Requests`), open on them while the feature that answers is there. Asked while the
// door is not attached or not open, it hands out nothing. `Door` is the feature's own door class,
// which derives from this one and carries Q_OBJECT, as every slice does.

#include "Tavrin/Store/WibbeltStore.h"

#include <QObject>

namespace tavrin {

template <typename Door, typename Requests>
class RequestsDoor : public QObject {
public:
    explicit RequestsDoor(WibbeltStore&) {}

    // The requests the door is open on; nullptr while it is not.
    static Requests* requests(const WibbeltStore& store)
    {
        const Door* door = store.findSlice<Door>();
        return door ? door->m_requests : nullptr;
    }
    // Opens the door on `requests`, which must outlive it or close it (nullptr) first.
    void open(Requests* requests) { m_requests = requests; }
    // Closes the store's door when it is open on `requests`, which are going.
    static void closeOn(const WibbeltStore& store, const Requests* requests)
    {
        Door* door = store.findSlice<Door>();
        if (door && door->m_requests == requests)
            door->m_requests = nullptr;
    }

private:
    Requests* m_requests = nullptr;
};

} // namespace tavrin

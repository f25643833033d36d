#pragma once

// The callouts' slice of the store: the callout operations (store.callouts()), what the lists
// of callouts read, and the signal they follow. Attached once by the application; GUI thread
// only, the database is reached through the I/O pool.

#include <QObject>

namespace tavrin {

class CalloutActions;
class WibbeltStore;

class CalloutStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutStore)

public:
    explicit CalloutStore(WibbeltStore& store);

    WibbeltStore& store() const { return m_store; }
    // The operations on one callout, on the store's callout database.
    CalloutActions& actions() const;

Q_SIGNALS:
    // The cached callouts changed.
    void calloutsChanged();

private:
    WibbeltStore& m_store;
};

} // namespace tavrin

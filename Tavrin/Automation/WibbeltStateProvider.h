#pragma once

// The application's state as one flat map of text keys ("area.words") to text values, read from
// the store and its slices in one pass on the GUI thread: the store's own keys, those still
// listed here, and the keys each feature registered (BridgeRegistry::addSnapshotKeys). Keys of
// features that are not built yet are absent.

#include "HarniskRunApp/Bridge/AppStateProvider.h"

#include <QDateTime>

namespace tavrin {

class MainRegistry;
class WibbeltStore;

class WibbeltStateProvider final : public AppStateProvider {
public:
    // The features' keys come from `registry`; without one, from the main window's
    // (MainWindow::registry()) at each capture.
    explicit WibbeltStateProvider(WibbeltStore& store, const MainRegistry* registry = nullptr)
        : m_store(store), m_registry(registry)
    {
    }

    QCoro::Task<QMap<QString, QString>> captureState() override;
    // The same, synchronously, at `now`.
    QMap<QString, QString> capture(const QDateTime& now) const;

private:
    WibbeltStore& m_store;
    const MainRegistry* m_registry;
};

} // namespace tavrin

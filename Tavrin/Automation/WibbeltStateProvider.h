#pragma once

// The application's state as one flat map of text keys ("area.words") to text values, read from
// the store and its slices in one pass on the GUI thread. Keys of features that are not built
// yet are absent.

#include "HarniskRunApp/Bridge/AppStateProvider.h"

#include <QDateTime>

namespace tavrin {

class WibbeltStore;

class WibbeltStateProvider final : public AppStateProvider {
public:
    explicit WibbeltStateProvider(WibbeltStore& store) : m_store(store) {}

    QCoro::Task<QMap<QString, QString>> captureState() override;
    // The same, synchronously, at `now`.
    QMap<QString, QString> capture(const QDateTime& now) const;

private:
    WibbeltStore& m_store;
};

} // namespace tavrin

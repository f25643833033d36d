#pragma once

// The help's answers to the tray panel's tip requests, on the host the help's views set up: a
// store slice, which opens the help's door on itself and closes it when it goes.

#include "Tavrin/Help/TipRequests.h"

#include <QObject>

namespace tavrin {

class PelorHost;
class WibbeltStore;

class HelpTips final : public QObject, public TipRequests {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpTips)

public:
    HelpTips(WibbeltStore& store, PelorHost& host);
    ~HelpTips() override;

    void openTip(const QString& feature) override;
    void hideTip(const QString& feature) override;

private:
    WibbeltStore& m_store;
    PelorHost& m_host;
};

} // namespace tavrin

#pragma once

// "End of Day": the projects touched today, those not saved yet first (EveningRows). Shown, it
// asks for the end-of-day review and checks again when the report is older than five minutes.
// "Save with Claude" starts Claude Code in a terminal in the project through the store's desktop
// opener, which says so when it does not start.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Records/EveningReport.h"

namespace tavrin {

class EveningReading;
class WibbeltStore;

class EveningList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EveningList)

public:
    EveningList(WibbeltStore& store, const EveningReading& evening, QWidget* parent = nullptr);

    void refresh();
    // Claude Code on the entry's open work, in a terminal.
    void saveWithClaude(const Feierabend::Entry& entry);

private:
    void runAction(const QString& key, const QString& action);

    WibbeltStore& m_store;
    const EveningReading& m_evening;
};

} // namespace tavrin

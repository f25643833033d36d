#pragma once

// "End of Day": the projects touched today, those not saved yet first (EveningRows). Shown, it
// asks for the end-of-day review and checks again when the report is older than five minutes.
// "Save with Claude" starts Claude Code in a terminal in the project; a terminal that does not
// start is reported.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Records/EveningReport.h"

#include <functional>

namespace tavrin {

class EveningReading;
class WibbeltStore;

class EveningList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EveningList)

public:
    // Starts the agent in a terminal; false when none started.
    using StartAgent = std::function<bool(const QString& path, const QString& task, const QString& tool)>;

    EveningList(WibbeltStore& store, const EveningReading& evening, StartAgent start, QWidget* parent = nullptr);

    void refresh();
    // Claude Code on the entry's open work, in a terminal; a terminal that does not start is
    // reported on the status line.
    void saveWithClaude(const Feierabend::Entry& entry);

private:
    void runAction(const QString& key, const QString& action);

    WibbeltStore& m_store;
    const EveningReading& m_evening;
    StartAgent m_start;
};

} // namespace tavrin

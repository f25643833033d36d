#pragma once

// The "Decide Today" list: the first-run folder prompt at its top while no folder is watched,
// then the lines of the today model (HeuteListRows). A summary line opens the project table on
// its slice; a project line selects its project. A quick verdict decides its project at
// once; the selection starts on the first project and, when a decided project leaves the
// list, moves on to the one after it. The lines follow the steering rows, the doorman's
// matches and the configuration.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Store/StoreAspect.h"

#include <QDateTime>

#include <QUuid>

#include <vector>

namespace tavrin {

class ChooseFolderPrompt;
class WibbeltStore;

class HeuteList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeuteList)

public:
    explicit HeuteList(WibbeltStore& store, QWidget* parent = nullptr);

    // The texts drawn, top to bottom, for tests.
    QStringList texts() const { return rows().texts(); }
    // The folder prompt; shown while no folder is watched.
    ChooseFolderPrompt& folderPrompt() const { return *m_prompt; }
    void refresh();
    // The lines the list shows of the store at `now`.
    static std::vector<ListRow> linesOf(WibbeltStore& store, const QDateTime& now);

private:
    void storeChanged(StoreAspects aspects);
    void openTable(const QModelIndex& index);
    // A selected project that left the list hands the selection on (HeuteListRows::movedSelection).
    void keepSelection(const std::vector<QUuid>& before, const std::vector<QUuid>& after);
    void runAction(const QString& key, const QString& action);
    // The quick verdict `choice` of the row with `key` was chosen.
    void quickChoice(const QString& key, const QString& choice);

    WibbeltStore& m_store;
    ChooseFolderPrompt* m_prompt;
    std::vector<QUuid> m_rowIds;
};

} // namespace tavrin

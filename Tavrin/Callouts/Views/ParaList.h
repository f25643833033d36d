#pragma once

// A PARA list of the main window (areas, resources, archive, active projects): its lines come
// from a rows function over the store and are read again whenever the callouts, the PARA book,
// the vocabulary build, the area suggestions or the steering rows change.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Store/StoreAspect.h"

#include <functional>
#include <vector>

namespace tavrin {

class ParaList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ParaList)

public:
    using Rows = std::function<std::vector<ListRow>()>;

    ParaList(WibbeltStore& store, const QString& name, Rows rows, QWidget* parent = nullptr);

    // What an action button of a line does, given the line's key and the button's caption.
    void setActions(std::function<void(const QString& key, const QString& action)> run);

    // The texts drawn, top to bottom, for tests.
    QStringList texts() const { return rows().texts(); }
    void refresh();

private:
    void storeChanged(StoreAspects aspects);

    Rows m_rows;
};

} // namespace tavrin

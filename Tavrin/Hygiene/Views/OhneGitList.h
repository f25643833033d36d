#pragma once

// "Without Git": the folders in the watch folders that are no repository (OhneGitRows), found
// afresh each time the list is shown; nothing is selected for the user.

#include "Tavrin/MainWindow/Views/SelectingList.h"

namespace tavrin {

class HygieneStore;
class WibbeltStore;

class OhneGitList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OhneGitList)

public:
    OhneGitList(WibbeltStore& store, HygieneStore& hygiene, QWidget* parent = nullptr);

    void refresh();

private:
    WibbeltStore& m_store;
    HygieneStore& m_hygiene;
};

} // namespace tavrin

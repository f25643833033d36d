#pragma once

// The list column of the "Prompts" list: one row per prompt of the library, then the commands
// Claude Code already had. Each showing lists the library afresh; with nothing selected, the
// first prompt is.

#include "Tavrin/DesignKit/RowListView.h"

namespace tavrin {

class PromptLibraryStore;
class WibbeltStore;

class PromptsList final : public RowListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PromptsList)

public:
    explicit PromptsList(WibbeltStore& store, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void selectFirstWhenNothingIs();

    WibbeltStore& m_store;
    PromptLibraryStore& m_prompts;
};

} // namespace tavrin

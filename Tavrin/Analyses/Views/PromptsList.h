#pragma once

// The list column of the "Prompts" list: one row per prompt of the library, then the commands
// Claude Code already had. Each showing lists the library afresh; with nothing selected, the
// first prompt is.

#include "Tavrin/Analyses/Views/FontRoles.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavrin {

class MainRow;
class PromptLibraryStore;
class WibbeltStore;

class PromptsList final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PromptsList)

public:
    explicit PromptsList(WibbeltStore& store, QWidget* parent = nullptr);

    QList<MainRow*> rows() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    void selectFirstWhenNothingIs();
    MainRow* addRow(const QString& title, const QString& subtitle, const QString& route);

    WibbeltStore& m_store;
    PromptLibraryStore& m_prompts;
    QVBoxLayout* m_rows;
    std::optional<QString> m_shownSelection;
    FontRoles m_fonts;
};

} // namespace tavrin

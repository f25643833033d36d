#pragma once

// The placeholder over an empty project table: the search that found nothing (with the offer to
// ask the AI), the slice without rows, the GitHub-only view without repositories, or the
// first-run prompt for a watch folder.

#include "Tavrin/Projects/ListTexts.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace tavrin {

class ChooseFolderPrompt;
class SymbolIcon;
class WibbeltStore;

class ProjectListEmptyState final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectListEmptyState)

public:
    explicit ProjectListEmptyState(WibbeltStore& store, QWidget* parent = nullptr);

    void show(const ListTexts::EmptyState& state, const QString& search, bool aiSearching);
    QString title() const;
    QPushButton* aiButton() const { return m_ask; }

private:
    WibbeltStore& m_store;
    QString m_search;
    QWidget* m_placeholder;
    SymbolIcon* m_icon;
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_ask;
    ChooseFolderPrompt* m_prompt;
};

} // namespace tavrin

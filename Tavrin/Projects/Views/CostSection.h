#pragma once

// "Still costs": one cost line per paid service or domain the project still holds. The lines
// are made again only when the list of items changes, so a field being typed in stays.

#include "Tavrin/Projects/Views/ProjectPageCosts.h"

#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class CostSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CostSection)
public:
    CostSection(ProjectPageCosts costs, QString path, QWidget* parent = nullptr);

    void update();
    const QStringList& shownItems() const { return m_shown; }

private:
    ProjectPageCosts m_costs;
    QString m_path;
    QStringList m_shown;
    QVBoxLayout* m_lines;
};

} // namespace tavrin

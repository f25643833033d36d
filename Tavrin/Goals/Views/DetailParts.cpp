#include "Tavrin/Goals/Views/DetailParts.h"

#include "Tavrin/DesignKit/FlowLayout.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QBoxLayout>

namespace tavrin::DetailParts {

QVBoxLayout* content(QWidget* page, const QString& actionsName, const std::vector<Action>& actions)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* row = new QWidget;
    row->setObjectName(actionsName);
    auto* line = new FlowLayout(16, row);
    line->setContentsMargins(0, 0, 0, 0);
    for (const Action& action : actions) {
        auto* button = new LinkButton(action.caption, 13, row);
        QObject::connect(button, &QPushButton::clicked, button, action.perform);
        line->addWidget(button);
    }
    column->addWidget(row);
    return column;
}

PageLine* projectLine(WibbeltStore& store, const FolderCache& project)
{
    return new PageLine(
        {QStringLiteral("Project: ") + project.displayName, std::nullopt, false, QStringLiteral("Open"),
         [&store, id = project.id] { store.selectOnTab(MainRoute::ofProject(id), ProjectTab::Overview); }});
}

} // namespace tavrin::DetailParts

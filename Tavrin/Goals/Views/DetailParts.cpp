/*
 * Assembles widgets for the detail pages and wires their clicks to callbacks; it keeps nothing
 * itself, so the caller places what it gets back.
 */
#include "Tavrin/Goals/Views/DetailParts.h"

#include "Tavrin/DesignKit/FlowLayout.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QBoxLayout>

namespace tavrin::DetailParts {

QVBoxLayout* content(QWidget* page, PartSlot* actions)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(actions);
    return column;
}

QWidget* actionRow(const QString& name, const std::vector<Action>& actions)
{
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* line = new FlowLayout(16, row);
    line->setContentsMargins(0, 0, 0, 0);
    for (const Action& action : actions) {
        auto* button = new LinkButton(action.caption, 13, row);
        // The connection holds its own copy of the callback, so the actions vector may go once the
        // row is built.
        QObject::connect(button, &QPushButton::clicked, button, action.perform);
        line->addWidget(button);
    }
    return row;
}

PageLine* projectLine(WibbeltStore& store, const ProjectNames::Line& line)
{
    if (!line.opens)
        return new PageLine({line.text});
    // The id is captured by value because `line` may be gone by the time of the click; the store
    // is captured by reference and must outlive the returned line.
    return new PageLine({line.text, std::nullopt, false, QStringLiteral("Open"), [&store, id = *line.opens] {
                             store.selectOnTab(MainRoute::ofProject(id), ProjectTab::Overview);
                         }});
}

} // namespace tavrin::DetailParts

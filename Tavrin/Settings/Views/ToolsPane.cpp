/*
 * Stacks the section's title over a ToolCheckBlock, which is given the environment and does all
 * the checking; the stretch at the end keeps both at the top.
 */
#include "Tavrin/Settings/Views/ToolsPane.h"

#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Settings/SettingsPanes.h"
#include "Tavrin/Settings/Views/ToolCheckBlock.h"

#include <QVBoxLayout>

namespace tavrin {

ToolsPane::ToolsPane(ToolCheck::Environment environment, QWidget* parent)
    : QWidget(parent), m_block(new ToolCheckBlock(std::move(environment)))
{
    auto* pane = new QVBoxLayout(this);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(20);
    pane->addWidget(paneParts::title(settingsPanes::tools()));
    pane->addWidget(m_block);
    pane->addStretch(1);
}

} // namespace tavrin

/*
 * Stacks the section's heading, the given line as a note and a stretch that takes the spare
 * height, so both stay at the top.
 */
#include "Tavrin/MainWindow/Views/NotYetPane.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"

#include <QVBoxLayout>

namespace tavrin {

NotYetPane::NotYetPane(const SettingsSection& section, const QString& line, QWidget* parent) : QWidget(parent)
{
    auto* pane = new QVBoxLayout(this);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(20);
    pane->addWidget(paneParts::title(section));
    pane->addWidget(paneParts::note(line));
    pane->addStretch(1);
}

} // namespace tavrin

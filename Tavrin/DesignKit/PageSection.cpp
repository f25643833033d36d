#include "Tavrin/DesignKit/PageSection.h"

#include "Tavrin/DesignKit/PageHeading.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin::PageSection {

// The section must not have a layout yet, as Qt refuses a second one on the same widget.
QVBoxLayout* titled(QWidget& section, const QString& heading)
{
    auto* layout = new QVBoxLayout(&section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new PageHeading(heading));
    return layout;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    for (QWidget* button : buttons)
        row->addWidget(button);
    // Takes the spare width, so the buttons stay together at the left.
    row->addStretch(1);
    return row;
}

} // namespace tavrin::PageSection

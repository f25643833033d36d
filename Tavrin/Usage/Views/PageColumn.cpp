/*
 * Installs a vertical layout without margins on a widget and returns it for filling.
 */
#include "Tavrin/Usage/Views/PageColumn.h"

#include <QBoxLayout>

namespace tavrin {

QVBoxLayout* pageColumn(QWidget* box, int spacing)
{
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace tavrin

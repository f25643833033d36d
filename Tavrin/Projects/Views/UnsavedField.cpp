/*
 * Sets the tooltip and the style sheet together from one flag; clearing empties both, so neither
 * can carry something else on such a field.
 */
#include "Tavrin/Projects/Views/UnsavedField.h"

#include "Tavrin/DesignKit/Color.h"

#include <QLineEdit>

namespace tavrin::UnsavedField {

void mark(QLineEdit& field, bool unsaved, const QString& why)
{
    field.setToolTip(unsaved ? why : QString());
    field.setStyleSheet(
        unsaved
            ? QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px; }").arg(Color::systemRed().name())
            : QString());
}

} // namespace tavrin::UnsavedField

#include "Tavrin/Hygiene/Views/ProcessRow.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Hygiene/Views/MacLoadTexts.h"

#include <QVBoxLayout>

namespace tavrin {

ProcessRow::ProcessRow(const LoadWatch::Group& group, bool memory, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("processRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    auto* line = new KitLabel(LoadWatch::line(group, memory));
    line->points(13).tone(KitLabel::Tone::primary, 0.85).wrapping().maxLines(2);
    column->addWidget(line);
    const QString detail = MacLoadTexts::detail(group);
    auto* what = new KitLabel(detail);
    what->points(12).tone(KitLabel::Tone::secondary).wrapping().maxLines(2);
    what->setToolTip(group.program().value_or(detail));
    column->addWidget(what);
    if (group.underSession) {
        auto* session = new KitLabel(QStringLiteral("A running session started it, so Tavrin leaves it alone."));
        session->points(12).tone(KitLabel::Tone::secondary).wrapping();
        column->addWidget(session);
    }
}

} // namespace tavrin

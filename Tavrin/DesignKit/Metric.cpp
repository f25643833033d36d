/*
 * Stacks two labels in a column, each centred on its own. The label's text is fixed at
 * construction, while setValue replaces the value in place, so the widget need not be rebuilt when
 * the figure changes.
 */
#include "Tavrin/DesignKit/Metric.h"

#include "Tavrin/DesignKit/KitLabel.h"

#include <QBoxLayout>

namespace tavrin {

Metric::Metric(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent), m_label(new KitLabel(label)), m_value(new KitLabel(value))
{
    m_label->style(TextStyle::caption2).tone(KitLabel::Tone::tertiary);
    m_value->style(TextStyle::subheadline, QFont::Medium);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    layout->addWidget(m_value, 0, Qt::AlignHCenter);
}

void Metric::setValue(const QString& value)
{
    m_value->setText(value);
}

} // namespace tavrin

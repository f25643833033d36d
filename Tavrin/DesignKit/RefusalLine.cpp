/*
 * Keeps a label's text and the line's visibility in step: say fills and shows it, clear empties
 * and hides it.
 */
#include "Tavrin/DesignKit/RefusalLine.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Typography.h"
#include "common/StatusText.h"

#include <QVBoxLayout>

namespace tavrin {

RefusalLine::RefusalLine(const QString& name, QWidget* parent) : QWidget(parent), m_label(new KitLabel)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label->setObjectName(name);
    m_label->style(TextStyle::callout).color(Color::systemRed()).wrapping();
    layout->addWidget(m_label);
    // Hidden explicitly, so that showing the parent does not bring up an empty line.
    hide();
}

void RefusalLine::say(const QString& why)
{
    m_label->setText(statusText::failure(why));
    show();
}

void RefusalLine::clear()
{
    m_label->clear();
    hide();
}

QString RefusalLine::text() const
{
    return m_label->text();
}

} // namespace tavrin

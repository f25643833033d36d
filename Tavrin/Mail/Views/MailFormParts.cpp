#include "Tavrin/Mail/Views/MailFormParts.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin::mailForm {

QWidget* section(const QString& heading, QWidget* body)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new PageHeading(heading));
    column->addWidget(body);
    return holder;
}

KitLabel* caption(const QString& text)
{
    auto* label = new KitLabel(text);
    label->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    return label;
}

KitLabel* problemLine()
{
    auto* label = new KitLabel;
    label->style(TextStyle::caption).color(Color::systemRed()).wrapping();
    label->hide();
    return label;
}

Buttons addButtons(QVBoxLayout& column, const QString& label)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    Buttons buttons{new QPushButton(label), new LinkButton(QStringLiteral("Cancel"))};
    buttons.main->setDefault(true);
    row->addWidget(buttons.main);
    row->addWidget(buttons.cancel);
    row->addStretch();
    column.addLayout(row);
    return buttons;
}

} // namespace tavrin::mailForm

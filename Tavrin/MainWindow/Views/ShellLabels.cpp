#include "Tavrin/MainWindow/Views/ShellLabels.h"

#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/MainWindow/Views/ShellPalette.h"

#include <QLabel>
#include <QPushButton>

namespace tavrin::shellLabels {

QLabel* label(QWidget* parent, const QString& text, double size, QFont::Weight weight, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setFont(bfont(parent, size, weight));
    label->setTextFormat(Qt::PlainText);
    setColour(label, colour);
    return label;
}

void setColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QPushButton* linkButton(QWidget* parent, const QString& text, double size)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(bfont(parent, size));
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }").arg(shellPalette::accent().name()));
    return button;
}

QLabel* symbol(QWidget* parent, const QString& name, int side, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    setSymbol(label, name, side, colour);
    return label;
}

void setSymbol(QLabel* label, const QString& name, int side, const QColor& colour)
{
    label->setPixmap(Icons::pixmap(name, side, colour, label->devicePixelRatioF()));
    label->setAccessibleName(name);
}

} // namespace tavrin::shellLabels

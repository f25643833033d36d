#include "Tavrin/Settings/Views/CommandLineLabel.h"

#include "Tavrin/DesignKit/Typography.h"

#include <QEvent>

namespace tavrin {

CommandLineLabel::CommandLineLabel(const QString& command, QWidget* parent) : QLabel(parent), m_command(command)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setToolTip(command);
    setAccessibleName(command);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    applyFont();
}

QSize CommandLineLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_command) + 2, fontMetrics().height()};
}

QSize CommandLineLabel::minimumSizeHint() const
{
    return {40, fontMetrics().height()};
}

bool CommandLineLabel::event(QEvent* event)
{
    // The interface text size reaches the label as a font change of its window.
    if (event->type() == Typography::scaleChangedEvent() || event->type() == QEvent::ParentChange)
        applyFont();
    return QLabel::event(event);
}

void CommandLineLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void CommandLineLabel::applyFont()
{
    setFont(bfont(this, 11, QFont::Normal, FontDesign::monospaced));
    fit();
    updateGeometry();
}

void CommandLineLabel::fit()
{
    setText(fontMetrics().elidedText(m_command, Qt::ElideMiddle, contentsRect().width()));
}

} // namespace tavrin

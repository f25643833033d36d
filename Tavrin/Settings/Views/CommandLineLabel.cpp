/*
 * Keeps the full command and shows it cut to the current width. Resizing and font changes both end
 * in fit(), which starts from m_command and not from the text on show, so a label that grows gets
 * its characters back.
 */
#include "Tavrin/Settings/Views/CommandLineLabel.h"

#include "Tavrin/DesignKit/ScaleFollower.h"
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
    ScaleFollower::follow(this, [this] { applyFont(); }, {QEvent::ParentChange});
}

// Measured from the full command; the shortened text would make the label ask for no more than it
// already has.
QSize CommandLineLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_command) + 2, fontMetrics().height()};
}

QSize CommandLineLabel::minimumSizeHint() const
{
    return {40, fontMetrics().height()};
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

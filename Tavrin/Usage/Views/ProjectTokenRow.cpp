/*
 * Makes one line of project tokens into a button that opens the project when the row names one.
 * The PageLine inside draws the text; the button adds the tool tip, the click and a faint
 * background.
 */
#include "Tavrin/Usage/Views/ProjectTokenRow.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"

#include <QBoxLayout>
#include <QPainter>

namespace tavrin {

ProjectTokenRow::ProjectTokenRow(const TokenPageText::ProjectRow& row, QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("projectTokens"));
    // Not drawn, as paintEvent() leaves it out, but it gives the button a name for accessibility.
    setText(row.line.text);
    setToolTip(row.tip);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* line = new PageLine({row.line.text, row.line.note});
    // Lets the pointer's events through to the button beneath, which would otherwise miss the
    // clicks.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(line);
    if (!row.project) {
        setFocusPolicy(Qt::NoFocus); // nothing to open: the line only informs
        return;
    }
    m_opens = true;
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover); // redrawn as the pointer comes and goes
    connect(this, &QAbstractButton::clicked, this,
            [id = *row.project] { MainWindow::showProject(id, ProjectTab::Overview); });
}

QSize ProjectTokenRow::sizeHint() const
{
    return layout()->sizeHint();
}

QSize ProjectTokenRow::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void ProjectTokenRow::paintEvent(QPaintEvent*)
{
    // A child paints after its parent, so the fill lies behind the line's text.
    if (!m_opens || !(underMouse() || hasFocus()))
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Color::quaternaryFill(palette()));
}

} // namespace tavrin

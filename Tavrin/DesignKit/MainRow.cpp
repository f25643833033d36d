/*
 * Shows a Content in child widgets and turns left clicks and Space, Return or Enter into
 * selectRequested. The row does not select itself: the signal only asks, and the highlight appears
 * once the owner calls setSelected or setContent. Mark and texts are pushed into the children,
 * while the highlight is painted here from m_content.selected, so a change of that flag needs an
 * update().
 */
#include "Tavrin/DesignKit/MainRow.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/RowMarkView.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tavrin {

MainRow::MainRow(const Content& content, QWidget* parent)
    : QWidget(parent),
      m_mark(new RowMarkView(std::nullopt)),
      m_title(new KitLabel),
      m_subtitle(new KitLabel),
      m_mono(new KitLabel),
      m_outer(new QHBoxLayout(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_title->points(13, QFont::DemiBold).maxLines(1);
    m_subtitle->points(12).tone(KitLabel::Tone::secondary).wrapping();
    m_mono->points(11, QFont::Normal, FontDesign::monospaced).tone(KitLabel::Tone::secondary).wrapping();
    m_mono->setContentsMargins(0, 1, 0, 0);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(m_title);
    lines->addWidget(m_subtitle);
    lines->addWidget(m_mono);

    auto* label = new QHBoxLayout;
    label->setSpacing(10);
    label->setContentsMargins(0, 0, 0, 0);
    label->addWidget(m_mark, 0, Qt::AlignTop);
    label->addLayout(lines, 1);

    m_outer->setSpacing(8);
    m_outer->setContentsMargins(10, 9, 10, 9);
    // The labels and the mark were made without a parent; adding this layout to the row's own one
    // makes them children of the row. Its stretch of 1 leaves trailing controls just the width
    // they ask for.
    m_outer->addLayout(label, 1);
    setContent(content);
}

std::optional<RowMark> MainRow::ringMark(const std::optional<QColor>& ring)
{
    if (!ring)
        return std::nullopt;
    return RowMark::status(*ring);
}

void MainRow::setContent(const Content& content)
{
    // The selected flag is replaced along with the texts: a Content left at its default of false
    // takes the highlight away.
    m_content = content;
    m_mark->setMark(content.mark);
    m_title->setText(content.title);
    m_subtitle->setText(content.subtitle);
    // An absent and an empty text are treated alike: the label is hidden, so the layout leaves no
    // gap for it.
    const bool mono = content.mono && !content.mono->isEmpty();
    m_mono->setText(mono ? *content.mono : QString());
    m_mono->setVisible(mono);
    setAccessibleName(content.title);
    update();
}

void MainRow::setSelected(bool selected)
{
    if (m_content.selected == selected)
        return;
    m_content.selected = selected;
    update();
}

void MainRow::setTrailing(QWidget* trailing)
{
    if (m_trailing) {
        m_outer->removeWidget(m_trailing);
        // Deleted later, not at once, so that a trailing control can have itself replaced from its
        // own click handler. A null `trailing` just removes the old one.
        m_trailing->deleteLater();
    }
    m_trailing = trailing;
    if (trailing)
        m_outer->addWidget(trailing, 0, Qt::AlignTop);
}

void MainRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The trailing controls lie outside the row's own button.
    const bool onTrailing = m_trailing && m_trailing->isVisible()
        && m_trailing->geometry().contains(event->position().toPoint());
    // The widget that took the press also gets the release when the pointer has left it, so the
    // check against rect() lets a press dragged off the row end without selecting.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !onTrailing)
        Q_EMIT selectRequested();
    QWidget::mouseReleaseEvent(event);
}

void MainRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT selectRequested();
        // Returning without the base class keeps the key event accepted, so it does not travel on
        // to the parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainRow::paintEvent(QPaintEvent*)
{
    if (!m_content.selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(background, Color::quaternary(palette()));
}

} // namespace tavrin

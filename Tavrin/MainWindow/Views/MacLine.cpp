/*
 * Shows the machine's line from inputs pulled through the source function and not kept: refresh()
 * reads them, colours the dot and sets the label. It runs on construction, on each show and on
 * each timer tick, and the timer runs only between show and hide. Painting adds the border and the
 * focus ring, which depend on selection, focus and palette but not on the inputs.
 */
#include "Tavrin/MainWindow/Views/MacLine.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Dot.h"
#include "Tavrin/DesignKit/FocusRing.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Shapes.h"
#include "common/PlatformText.h"

#include <QBoxLayout>
#include <QPainter>
#include <QTimer>

namespace tavrin {

QString MacLine::line(const Inputs& inputs)
{
    // The dash fills the first place when there is no badge: a Codex reading of 7 percent alone
    // gives "— · Codex 7%".
    QStringList parts{inputs.badge.value_or(QStringLiteral("—"))};
    if (inputs.worstVolume)
        parts << inputs.worstVolume->freeText + QStringLiteral(" free");
    if (inputs.claudeWorst)
        parts << QStringLiteral("Claude ") + GaugeReadings::roundedPercent(inputs.claudeWorst->percent) + u'%';
    if (inputs.codexWorst)
        parts << QStringLiteral("Codex ") + GaugeReadings::roundedPercent(inputs.codexWorst->percent) + u'%';
    return parts.join(QStringLiteral(" · "));
}

MacLine::MacLine(std::function<Inputs()> source, QWidget* parent)
    : QAbstractButton(parent),
      m_source(std::move(source)),
      m_dot(new Dot(Qt::gray, 7)),
      m_text(new KitLabel),
      m_timer(new QTimer(this))
{
    setAccessibleName(PlatformText::shown(QStringLiteral("Open This Mac")));
    setCursor(Qt::PointingHandCursor);
    FocusRing::track(this);
    m_text->points(11).tone(KitLabel::Tone::secondary).wrapping();
    m_text->setTextFormat(Qt::RichText);
    // At most two lines.
    m_text->setMaximumHeight(2 * m_text->fontMetrics().lineSpacing());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(7);
    row->addWidget(m_dot, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_timer->setInterval(std::chrono::seconds(30));
    connect(m_timer, &QTimer::timeout, this, &MacLine::refresh);
    // Fills dot and label before the first show, so the source must be callable by now.
    refresh();
}

void MacLine::showEvent(QShowEvent* event)
{
    // The timer rests while the line is hidden, so it catches up here; the first tick comes 30
    // seconds later.
    refresh();
    m_timer->start();
    QAbstractButton::showEvent(event);
}

void MacLine::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QAbstractButton::hideEvent(event);
}

void MacLine::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void MacLine::refresh()
{
    const Inputs inputs = m_source();
    // The alert flag counts only together with a badge; without one the dot keeps its muted
    // colour.
    const bool alert = inputs.badge && inputs.alert;
    m_dot->setColor(alert ? Color::systemRed() : Color::withOpacity(Color::secondary(palette()), 0.6));
    const QString primary = Color::primary(palette()).name(QColor::HexArgb);
    const QString name = PlatformText::shown(QStringLiteral("This Mac"));
    // The label takes rich text, so both texts are escaped: a "<" in a badge would otherwise start
    // a tag. One arg() call fills all three places, so a "%1" inside a text is left alone.
    m_text->setText(QStringLiteral("<span style=\"font-weight:600; color:%1\">%2 </span>%3")
                        .arg(primary, name.toHtmlEscaped(), line(inputs).toHtmlEscaped()));
    m_text->setAccessibleName(name + u' ' + line(inputs));
}

QString MacLine::text() const
{
    // The accessible name has the label's words without markup or escapes.
    return m_text->accessibleName();
}

QColor MacLine::dotColor() const
{
    return m_dot->color();
}

void MacLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor border = m_selected ? palette().color(QPalette::Highlight) : Color::primary(palette(), 0.12);
    Shapes::rounded(painter, QRectF(rect()), 9, Qt::transparent, Shapes::Stroke{border, 1});
    if (FocusRing::shown(this))
        FocusRing::paint(painter, QRectF(rect()), 9, FocusRing::colour(palette()));
}

} // namespace tavrin

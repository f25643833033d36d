/*
 * Paints a label, a track with a coloured fill, and the score as a number in a single widget.
 * labelColumn() gives the scaled label width from which trackRect(), both size hints and the
 * painting are worked out, so the parts agree at any text scale. fillRect() narrows or widens the
 * track's rectangle according to the score.
 */
#include "Tavrin/Projects/Views/ScoreBar.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Projects/CockpitFigures.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace tavrin {

namespace {

constexpr double scoreBarGap = 8;
constexpr double scoreBarValueColumn = 30;
constexpr double scoreBarThickness = 6;

} // namespace

ScoreBar::ScoreBar(QString label, qint64 value, QString color, double labelWidth, QWidget* parent)
    : QWidget(parent), m_label(std::move(label)), m_value(value), m_color(Color::hex(color)), m_labelWidth(labelWidth)
{
    // The parameter has been moved from by now, so the body reads m_label.
    setObjectName(QStringLiteral("scoreBar:") + m_label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_label + u' ' + QString::number(m_value));
    // Both size hints depend on the text scale, so the layout has to ask for them again when it
    // changes.
    ScaleFollower::follow(this, [this] { updateGeometry(); });
}

double ScoreBar::labelColumn() const
{
    return m_labelWidth * Typography::scaleOf(this);
}

QRectF ScoreBar::trackRect() const
{
    const double left = labelColumn() + scoreBarGap;
    // With a width of 300 and a label column of 80, the track starts at 88 and is 300 - 88 - 8 -
    // 30 = 174 wide. A widget too narrow for its columns gets a track of width 0, not a negative
    // one.
    const double track = std::max(0.0, width() - left - scoreBarGap - scoreBarValueColumn);
    return {left, (height() - scoreBarThickness) / 2.0, track, scoreBarThickness};
}

QRectF ScoreBar::fillRect() const
{
    QRectF fill = trackRect();
    fill.setWidth(CockpitFigures::fillWidth(fill.width(), m_value));
    return fill;
}

QSize ScoreBar::sizeHint() const
{
    const QFontMetrics metrics(bfont(this, TextStyle::caption));
    // The 120 is the preferred track length: a label column of 80 gives 80 + 16 + 30 + 120 = 246.
    // The minimum hint leaves 20 for the track instead.
    return {static_cast<int>(labelColumn() + 2 * scoreBarGap + scoreBarValueColumn + 120), metrics.height() + 2};
}

QSize ScoreBar::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    return {static_cast<int>(labelColumn() + 2 * scoreBarGap + scoreBarValueColumn + 20), hint.height()};
}

void ScoreBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = bfont(this, TextStyle::caption);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    painter.setPen(Color::primary(palette()));
    const QRectF labelRect(0, 0, labelColumn(), height());
    painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_label, Qt::ElideRight, static_cast<int>(labelRect.width())));

    const QRectF track = trackRect();
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, 3, 3);
    painter.fillPath(trackPath, Color::quaternary(palette()));
    // A score above 100 runs past the track, but never into the value column.
    painter.save();
    // The clip ends one gap after the track, exactly where the value column begins.
    painter.setClipRect(QRectF(track.left(), 0, track.width() + scoreBarGap, height()));
    QPainterPath fillPath;
    fillPath.addRoundedRect(fillRect(), 3, 3);
    painter.fillPath(fillPath, m_color);
    // Lifts the clip again; the number is drawn outside it and would otherwise not appear.
    painter.restore();

    const QRectF valueRect(width() - scoreBarValueColumn, 0, scoreBarValueColumn, height());
    painter.setPen(Color::secondary(palette()));
    painter.drawText(valueRect, Qt::AlignRight | Qt::AlignVCenter, QString::number(m_value));
}

} // namespace tavrin

#include "Tavrin/MenuBar/Views/DecideTodayCard.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/GaugeBar.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QBoxLayout>
#include <QPainter>

namespace tavrin {

namespace {

QColor accent(const QWidget& widget)
{
    return widget.palette().color(QPalette::Highlight);
}

QWidget* figuresLine(const CardFigures& figures, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* pending = new KitLabel(QString::number(figures.pending), line);
    pending->points(28, QFont::Bold, FontDesign::monospaced);
    pending->setObjectName(QStringLiteral("cardPending"));
    auto* open = new KitLabel(QStringLiteral("open"), line);
    open->points(14, QFont::DemiBold).tone(KitLabel::Tone::secondary);
    auto* decided = new KitLabel(
        QStringLiteral("%1 of %2 decided").arg(QString::number(figures.decided), QString::number(figures.total)), line);
    decided->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    decided->setObjectName(QStringLiteral("cardDecided"));
    row->addWidget(pending, 0, Qt::AlignBaseline);
    row->addWidget(open, 0, Qt::AlignBaseline);
    row->addStretch(1);
    row->addWidget(decided, 0, Qt::AlignBaseline);
    return line;
}

QWidget* bottomLine(const CardFigures& figures, const QColor& tint, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* offers = new KitLabel(figures.offerLine, line);
    offers->style(TextStyle::caption).tone(KitLabel::Tone::secondary).maxLines(1);
    offers->setObjectName(QStringLiteral("cardOffers"));
    auto* title = new KitLabel(figures.title, line);
    title->style(TextStyle::caption, QFont::DemiBold).color(tint);
    title->setObjectName(QStringLiteral("cardTitle"));
    row->addWidget(offers, 1);
    row->addWidget(title, 0, Qt::AlignRight);
    return line;
}

} // namespace

DecideTodayCard::DecideTodayCard(const CardFigures& figures, QWidget* parent) : QWidget(parent), m_figures(figures)
{
    setObjectName(QStringLiteral("decideTodayCard"));
    setAccessibleName(QStringLiteral("%1 open, %2 decided. Open Decide Today")
                          .arg(QString::number(figures.pending), QString::number(figures.decided)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(figuresLine(figures, this));
    column->addWidget(new GaugeBar(figures.decidedShare, accent(*this), 6, this));
    column->addWidget(bottomLine(figures, accent(*this), this));
}

void DecideTodayCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::rounded(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, Color::withOpacity(accent(*this), 0.10),
                    Shapes::Stroke{Color::withOpacity(accent(*this), 0.45), 1});
}

} // namespace tavrin

/*
 * Builds a card from two label rows with a share bar between them, then updates those same widgets
 * when the figures change. The constructor stores the figures before it calls figuresLine() and
 * bottomLine(), which read them and fill the label pointers that setFigures() later uses. The card
 * paints its own background beneath its children.
 */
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

QString decidedText(const CardFigures& figures)
{
    return QStringLiteral("%1 of %2 decided").arg(QString::number(figures.decided), QString::number(figures.total));
}

QString accessibleText(const CardFigures& figures)
{
    // With 5 pending and 3 decided, assistive tools get “5 open, 3 decided. Open Decide Today”,
    // one text for the whole card.
    return QStringLiteral("%1 open, %2 decided. Open Decide Today")
        .arg(QString::number(figures.pending), QString::number(figures.decided));
}

} // namespace

DecideTodayCard::DecideTodayCard(const CardFigures& figures, QWidget* parent) : QWidget(parent), m_figures(figures)
{
    setObjectName(QStringLiteral("decideTodayCard"));
    setAccessibleName(accessibleText(figures));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(figuresLine());
    m_bar = new GaugeBar(figures.decidedShare, accent(*this), 6, this);
    column->addWidget(m_bar);
    column->addWidget(bottomLine(accent(*this)));
}

void DecideTodayCard::setFigures(const CardFigures& figures)
{
    // Equal figures leave the widgets alone, which spares needless updates. Past this point each
    // text built from the figures has to be renewed, the accessible name included, or the card
    // would mix old and new numbers.
    if (figures == m_figures)
        return;
    m_figures = figures;
    setAccessibleName(accessibleText(figures));
    m_pending->setText(QString::number(figures.pending));
    m_decided->setText(decidedText(figures));
    m_bar->setShare(figures.decidedShare);
    m_offers->setText(figures.offerLine);
    m_title->setText(figures.title);
}

QWidget* DecideTodayCard::figuresLine()
{
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_pending = new KitLabel(QString::number(m_figures.pending), line);
    m_pending->points(28, QFont::Bold, FontDesign::monospaced);
    m_pending->setObjectName(QStringLiteral("cardPending"));
    // Not kept in a member, because its text doesn't depend on the figures.
    auto* open = new KitLabel(QStringLiteral("open"), line);
    open->points(14, QFont::DemiBold).tone(KitLabel::Tone::secondary);
    m_decided = new KitLabel(decidedText(m_figures), line);
    m_decided->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    m_decided->setObjectName(QStringLiteral("cardDecided"));
    // The pending number is set at 28 points and its neighbours are smaller, so a shared baseline
    // keeps them on one line of text.
    row->addWidget(m_pending, 0, Qt::AlignBaseline);
    row->addWidget(open, 0, Qt::AlignBaseline);
    row->addStretch(1);
    row->addWidget(m_decided, 0, Qt::AlignBaseline);
    return line;
}

QWidget* DecideTodayCard::bottomLine(const QColor& tint)
{
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_offers = new KitLabel(m_figures.offerLine, line);
    m_offers->style(TextStyle::caption).tone(KitLabel::Tone::secondary).maxLines(1);
    m_offers->setObjectName(QStringLiteral("cardOffers"));
    m_title = new KitLabel(m_figures.title, line);
    m_title->style(TextStyle::caption, QFont::DemiBold).color(tint);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    row->addWidget(m_offers, 1);
    row->addWidget(m_title, 0, Qt::AlignRight);
    return line;
}

void DecideTodayCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke of width 1 is centred on its path; the half-unit inset keeps its outer half within
    // the widget instead of letting the edge cut it off.
    Shapes::rounded(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, Color::withOpacity(accent(*this), 0.10),
                    Shapes::Stroke{Color::withOpacity(accent(*this), 0.45), 1});
}

} // namespace tavrin

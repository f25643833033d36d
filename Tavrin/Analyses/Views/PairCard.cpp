/*
 * Paints a rounded card with a name, a key sign and a description, and turns a left press anywhere
 * on it into picked(). The card knows nothing of the pair it belongs to: its owner fills it with
 * present() and may do so again from within the signal.
 */
#include "Tavrin/Analyses/Views/PairCard.h"

#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int maxDescriptionLines = 7;
constexpr qreal cornerRadius = 20;

} // namespace

PairCard::PairCard(const QString& glyph, QWidget* parent)
    : QFrame(parent), m_name(new QLabel(this)), m_glyph(new QLabel(glyph, this)), m_line(new QLabel(this))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(230);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWordWrap(true);
    m_line->setTextFormat(Qt::PlainText);
    m_line->setWordWrap(true);
    m_line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_glyph->setForegroundRole(QPalette::PlaceholderText);
    m_line->setForegroundRole(QPalette::PlaceholderText);

    auto* top = new QHBoxLayout;
    top->addWidget(m_name, 1);
    top->addWidget(m_glyph, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(m_line);
    layout->addStretch();
    m_fonts.add(m_name, TextStyle::title3, QFont::DemiBold);
    m_fonts.add(m_glyph, TextStyle::callout);
    m_fonts.add(m_line, TextStyle::body);
    m_fonts.apply(this);
    ScaleFollower::follow(this, [this] { m_fonts.apply(this); });
}

void PairCard::present(const QString& name, const QString& line)
{
    m_name->setText(name);
    m_line->setText(line);
    // Cuts the description off by height, not by characters. With a line spacing of 20 pixels the
    // label gets at most 140; the limit is worked out from the font the label has at this call.
    m_line->setMaximumHeight(m_line->fontMetrics().lineSpacing() * maxDescriptionLines);
}

QString PairCard::name() const
{
    return m_name->text();
}

QString PairCard::line() const
{
    return m_line->text();
}

void PairCard::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to the base class and pick nothing.
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    // Handled here, before the pick changes what is shown: nothing touches this card afterwards.
    event->accept();
    Q_EMIT picked();
}

// Fills the card before the base class paints its frame; the labels are child widgets and are
// drawn on top afterwards. The colour comes from the palette at each painting, so it follows a
// change of theme.
void PairCard::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Mid);
    fill.setAlphaF(0.25); // a quiet card on the page
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(card, fill);
    QFrame::paintEvent(event);
}

} // namespace tavrin

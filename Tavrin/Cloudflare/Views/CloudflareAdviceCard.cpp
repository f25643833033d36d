/*
 * Builds one card as a column of header, change text, folded reasons, action row and optional
 * hint, and paints the rounded background behind it. The card is filled once from a CloudflareCard
 * and has no way to update, so a new state needs a new card. A click applies nothing here: it
 * hands the advice's key to `perform`, and the caller decides what follows.
 */
#include "Tavrin/Cloudflare/Views/CloudflareAdviceCard.h"

#include "Tavrin/Cloudflare/CloudflareAdviceText.h"
#include "Tavrin/Cloudflare/Views/CloudflareSections.h"
#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Dot.h"
#include "Tavrin/DesignKit/KitLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Names the two strong weights; whatever else comes in turns grey.
QColor weightColour(CloudflareCard::Weight weight)
{
    switch (weight) {
    case CloudflareCard::Weight::important:
        return Color::systemRed();
    case CloudflareCard::Weight::recommended:
        return Color::systemOrange();
    default:
        return Color::systemGray();
    }
}

QWidget* header(const CloudflareCard& card)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new Dot(weightColour(card.weight), 8));
    // Stretch 1 gives the title the spare width, so the weight label stays at the right edge and a
    // long title wraps. The setters return a reference, hence the & to get back the pointer
    // addWidget() needs.
    row->addWidget(&(new KitLabel(card.title))->points(14, QFont::DemiBold).wrapping(), 1);
    row->addWidget(&(new KitLabel(card.weightLabel))->points(11).tone(KitLabel::Tone::secondary));
    return header;
}

// "Why, risk and way back", folded at first.
QWidget* reasons(const CloudflareCard& card)
{
    QWidget* rows = CloudflareSections::rows({{QStringLiteral("Why"), card.why},
                                              {QStringLiteral("Risk"), card.risk},
                                              {QStringLiteral("Way back"), card.undo}},
                                             13);
    rows->setContentsMargins(0, 4, 0, 0);
    return CloudflareSections::fold(QStringLiteral("Why, risk and way back"), rows);
}

// Ring, button and result are independent of each other, so the row can show all three side by
// side or be just the stretch.
QHBoxLayout* actionRow(const CloudflareCard& card, const std::function<void(const QString&)>& perform)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    if (card.running)
        row->addWidget(BusyMark::ring(14));
    if (card.button) {
        auto* button = new QPushButton(*card.button);
        button->setEnabled(card.enabled);
        // The lambda owns copies of `perform` and the key, since both parameters are references
        // that may be gone by the time of the click. The explicit QString makes the capture a
        // finished string even if + yields a string-builder expression.
        QObject::connect(button, &QPushButton::clicked, button,
                         [perform, key = QString(CloudflareAdviceText::applyPrefix + card.id)] { perform(key); });
        row->addWidget(button);
    }
    if (card.result)
        row->addWidget(&(new KitLabel(*card.result))->points(12).tone(KitLabel::Tone::secondary).wrapping(), 1);
    row->addStretch(1);
    return row;
}

} // namespace

CloudflareAdviceCard::CloudflareAdviceCard(const CloudflareCard& card,
                                           const std::function<void(const QString&)>& perform, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cloudflareAdviceCard"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(8);
    stack->addWidget(header(card));
    stack->addWidget(&(new KitLabel(card.what))->points(13).tone(KitLabel::Tone::primary, 0.85).wrapping());
    stack->addWidget(reasons(card));
    stack->addLayout(actionRow(card, perform));
    if (card.hint)
        stack->addWidget(&(new KitLabel(*card.hint))->points(11).tone(KitLabel::Tone::tertiary).wrapping());
}

void CloudflareAdviceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The layout's 14-pixel margins keep the children clear of these 10-pixel corners.
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(shape, Color::withOpacity(Color::quaternary(palette()), 0.35));
}

} // namespace tavrin

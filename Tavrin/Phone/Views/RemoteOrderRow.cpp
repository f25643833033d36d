/*
 * Builds the widgets of one card once, in the constructor, with no way to update them later.
 * RemoteOrderRowText supplies the symbol and the texts and decides whether there is an Undo
 * button. The row changes no order itself: a press only calls the function it was given.
 */
#include "Tavrin/Phone/Views/RemoteOrderRow.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/Phone/RemoteOrderRowText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

RemoteOrderRow::RemoteOrderRow(const RemoteOrderCard& card, std::function<void(const QUuid&)> undo, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 7, 0, 7);
    row->setSpacing(10);
    auto* icon = new SymbolIcon(RemoteOrderRowText::symbol(card), 18);
    icon->setTone(KitLabel::Tone::secondary);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* said = new KitLabel(RemoteOrderRowText::said(card));
    said->points(13, QFont::DemiBold).wrapping();
    said->setObjectName(QStringLiteral("said"));
    column->addWidget(said);
    auto* outcome = new KitLabel(RemoteOrderRowText::outcome(card));
    outcome->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    outcome->setObjectName(QStringLiteral("outcome"));
    column->addWidget(outcome);
    auto* origin = new KitLabel(RemoteOrderRowText::origin(card));
    origin->style(TextStyle::caption2).tone(KitLabel::Tone::tertiary);
    origin->setObjectName(QStringLiteral("origin"));
    column->addWidget(origin);
    // The stretch of 1 gives the text column the spare width, which keeps the button at the right
    // edge.
    row->addLayout(column, 1);

    if (RemoteOrderRowText::offersUndo(card)) {
        auto* button = new LinkButton(QStringLiteral("Undo"), 12);
        // The lambda outlives the constructor, so it owns the function and a copy of the id;
        // capturing `card` by reference could leave it dangling. An empty function makes the press
        // do nothing.
        connect(button, &QPushButton::clicked, this, [undo = std::move(undo), id = card.id] {
            if (undo)
                undo(id);
        });
        row->addWidget(button, 0, Qt::AlignTop);
    }
    outer->addLayout(row);
    // The divider belongs to the outer layout, so it lies below the row's 7 pixel margin and under
    // icon, texts and button alike.
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    outer->addWidget(divider);
}

} // namespace tavrin

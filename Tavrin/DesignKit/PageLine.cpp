/*
 * Builds one line from text, an optional note and an optional button, and paints a hairline along
 * its bottom edge. The wrapNote flag decides which of text and note gives way: the one with
 * stretch 1 takes the spare width, the other keeps the width it asks for.
 */
#include "Tavrin/DesignKit/PageLine.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "common/PlatformText.h"

#include <QBoxLayout>
#include <QPainter>

namespace tavrin {

PageLine::PageLine(Content content, QWidget* parent) : QWidget(parent)
{
    auto* text = new KitLabel(content.text);
    text->setObjectName(QStringLiteral("text"));
    if (content.monospaced)
        text->points(12, QFont::Normal, FontDesign::monospaced);
    else
        text->points(13);
    // Beside a wrapping note the text stays on one line: a wrapping text would take the narrow
    // width a wrapped label asks for and break even where the line has room.
    text->tone(KitLabel::Tone::primary, 0.85).maxLines(content.wrapNote ? 1 : 2);
    // Without a wrapping note the text's own width is ignored, so a long text wraps or is cut
    // instead of widening the line.
    text->setSizePolicy(content.wrapNote ? QSizePolicy::Preferred : QSizePolicy::Ignored, QSizePolicy::Preferred);
    QSizePolicy policy = text->sizePolicy();
    // Setting the two policies above starts from a fresh QSizePolicy without this flag; the layout
    // needs it to ask how tall a wrapped text gets at its width.
    policy.setHeightForWidth(true);
    text->setSizePolicy(policy);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(10);
    layout->addWidget(text, content.wrapNote ? 0 : 1, Qt::AlignVCenter);
    if (content.note) {
        auto* note = new KitLabel(*content.note);
        note->setObjectName(QStringLiteral("note"));
        note->points(12).tone(KitLabel::Tone::secondary);
        if (content.wrapNote) {
            note->wrapping();
            note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        layout->addWidget(note, content.wrapNote ? 1 : 0, Qt::AlignVCenter);
    }
    // A caption without a function to run shows no button, since calling an empty one would throw.
    if (content.action && content.perform) {
        auto* button = new LinkButton(PlatformText::onControl(*content.action));
        connect(button, &LinkButton::clicked, this, [perform = std::move(content.perform)] { perform(); });
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
}

void PageLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Color::quaternary(palette()), 1));
    // A pen 1 wide is centred on its line, so the half offset fills exactly the last row: at
    // height 30 the line at 29.5 covers 29 to 30. It lies within the bottom margin of 6, clear of
    // the texts.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

} // namespace tavrin

/*
 * Builds a wrapping label that gets its line height through rich text, so the plain text is
 * escaped first.
 */
#include "Tavrin/DesignKit/Prose.h"

#include "Tavrin/DesignKit/KitLabel.h"

namespace tavrin {

namespace {

constexpr int extraLineSpacing = 3;

} // namespace

KitLabel* prose(const QString& text, QWidget* parent)
{
    auto* paragraph = new KitLabel(QString(), parent);
    paragraph->points(14).tone(KitLabel::Tone::primary, 0.85).wrapping();
    // Read after the font is set, on which it depends: a spacing of 17 gives lines of 20px.
    const int lineSpacing = paragraph->fontMetrics().lineSpacing();
    paragraph->setTextFormat(Qt::RichText);
    // The text is filled in last, so a "%1" inside it stays as written.
    paragraph->setText(QStringLiteral("<div style=\"line-height: %1px\">%2</div>")
                           .arg(lineSpacing + extraLineSpacing)
                           .arg(text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))));
    paragraph->setAccessibleName(text);
    paragraph->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    QSizePolicy policy = paragraph->sizePolicy();
    policy.setHeightForWidth(true);
    paragraph->setSizePolicy(policy);
    return paragraph;
}

} // namespace tavrin

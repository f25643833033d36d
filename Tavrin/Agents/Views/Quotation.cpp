/*
 * Turns Markdown into a selectable rich-text label without links and paints a faint rounded panel
 * behind it. The constructor passes the text through withoutLinks() before the label sees it.
 */
#include "Tavrin/Agents/Views/Quotation.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QBoxLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace tavrin {

namespace {

constexpr int inset = 10;
constexpr double radius = 8;

} // namespace

Quotation::Quotation(const QString& text, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    auto* label = new KitLabel(withoutLinks(text));
    label->points(13).tone(KitLabel::Tone::primary, 0.85).wrapping();
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setObjectName(QStringLiteral("quotation"));
    layout->addWidget(label);
}

QString Quotation::withoutLinks(const QString& markdown)
{
    QTextDocument document;
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectCommonMark);
    // The label reads its text as rich text, so the plain fallback is escaped: "<b>" must show as
    // typed and not turn bold.
    if (document.isEmpty())
        return markdown.toHtmlEscaped();
    // Each link keeps its words and loses its address and its look: nothing here is clickable.
    std::vector<QTextFragment> links;
    // Links are collected first and changed afterwards, since setting a format can split or merge
    // the fragments this loop walks over.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isAnchor())
                links.push_back(fragment.fragment());
        }
    }
    // Only formats change, never text, so the collected positions stay valid from one link to the
    // next. The rest of the link's format is kept: a bold link stays bold.
    for (const QTextFragment& link : links) {
        QTextCursor cursor(&document);
        cursor.setPosition(link.position());
        cursor.setPosition(link.position() + link.length(), QTextCursor::KeepAnchor);
        QTextCharFormat format = link.charFormat();
        format.setAnchor(false);
        format.setAnchorHref(QString());
        format.setFontUnderline(false);
        format.clearForeground();
        cursor.setCharFormat(format);
    }
    return document.toHtml();
}

void Quotation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The panel takes the palette's secondary colour at 8 percent opacity.
    QColor fill = Color::secondary(palette());
    fill.setAlphaF(0.08f);
    Shapes::rounded(painter, QRectF(rect()), radius, fill);
}

} // namespace tavrin

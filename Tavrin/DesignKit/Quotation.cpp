#include "Tavrin/DesignKit/Quotation.h"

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
    const QString shown = withoutLinks(text);
    auto* label = new KitLabel(shown);
    label->points(13).tone(KitLabel::Tone::primary, 0.85).wrapping();
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setObjectName(QStringLiteral("quotation"));
    // Read aloud, and named to the automation bridge, as its words rather than its markup.
    QTextDocument words;
    words.setHtml(shown);
    label->setAccessibleName(words.toPlainText());
    layout->addWidget(label);
}

QString Quotation::withoutLinks(const QString& markdown)
{
    QTextDocument document;
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectCommonMark);
    if (document.isEmpty())
        return markdown.toHtmlEscaped();
    // Each link keeps its words and loses its address and its look, and each image becomes its
    // words: nothing here is clickable, and nothing loads a file the text names.
    std::vector<QTextFragment> links;
    std::vector<QTextFragment> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isImageFormat())
                images.push_back(fragment.fragment());
            else if (fragment.fragment().charFormat().isAnchor())
                links.push_back(fragment.fragment());
        }
    }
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
    // Last first, so that the positions of the ones before stay right.
    for (auto image = images.rbegin(); image != images.rend(); ++image) {
        QTextCursor cursor(&document);
        cursor.setPosition(image->position());
        cursor.setPosition(image->position() + image->length(), QTextCursor::KeepAnchor);
        const QString words = image->charFormat().property(QTextFormat::ImageAltText).toString();
        cursor.insertText(words, QTextCharFormat());
    }
    return document.toHtml();
}

void Quotation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor fill = Color::secondary(palette());
    fill.setAlphaF(0.08f);
    Shapes::rounded(painter, QRectF(rect()), radius, fill);
}

} // namespace tavrin

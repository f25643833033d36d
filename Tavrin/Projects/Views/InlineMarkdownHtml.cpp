#include "Tavrin/Projects/Views/InlineMarkdownHtml.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tavrin {

namespace {

// Each image becomes its alternative text: drawing an image reads the file it names, whatever
// the document's own loading says.
void replaceImagesWithTheirText(QTextDocument& document)
{
    struct Image {
        int position;
        int length;
        QString text;
        // The image's own format, as a text's.
        QTextCharFormat format;
    };
    std::vector<Image> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextCharFormat format = fragment.charFormat();
            format.setObjectType(QTextFormat::NoObject);
            images.push_back(
                {fragment.position(), fragment.length(), format.stringProperty(QTextFormat::ImageAltText), format});
        }
    }
    // From the end, so that the earlier positions stay valid.
    for (auto image = images.rbegin(); image != images.rend(); ++image) {
        QTextCursor cursor(&document);
        cursor.setPosition(image->position);
        cursor.setPosition(image->position + image->length, QTextCursor::KeepAnchor);
        cursor.insertText(image->text, image->format);
    }
}

} // namespace

QString inlineMarkdownHtml(const QString& markdown)
{
    QTextDocument document;
    document.setMarkdown(markdown,
                         QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub)
                             | QTextDocument::MarkdownNoHTML);
    replaceImagesWithTheirText(document);
    // The body's font is the label's, which follows the interface text size.
    static const QRegularExpression bodyStyle(QStringLiteral("<body style=\"[^\"]*\">"));
    return document.toHtml().replace(bodyStyle, QStringLiteral("<body>"));
}

} // namespace tavrin

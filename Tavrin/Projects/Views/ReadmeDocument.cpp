#include "Tavrin/Projects/Views/ReadmeDocument.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace tavrin::ReadmeDocument {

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

// One line's inline Markdown, inserted as styled text at the cursor: the line's own block
// structure (a "1. " or "+ " makes a list of it) is left out, its character styles kept.
void insertInline(QTextCursor& cursor, const QString& markdown)
{
    QTextDocument line;
    line.setMarkdown(markdown,
                     QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub)
                         | QTextDocument::MarkdownNoHTML);
    replaceImagesWithTheirText(line);
    for (QTextBlock block = line.begin(); block.isValid(); block = block.next()) {
        if (block != line.begin())
            cursor.insertText(QString(QChar::LineSeparator));
        for (auto it = block.begin(); !it.atEnd(); ++it)
            cursor.insertText(it.fragment().text(), it.fragment().charFormat());
    }
}

double extraSpaceAbove(ReadmeBlock::Kind kind)
{
    switch (kind) {
    case ReadmeBlock::Kind::heading1:
    case ReadmeBlock::Kind::heading2:
        return 6;
    case ReadmeBlock::Kind::heading3:
        return 4;
    default:
        return 0;
    }
}

QTextCharFormat fontFormat(const QFont& font)
{
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    return format;
}

void addCode(QTextCursor& cursor, const QString& code, const ReadmeLook& look, double above)
{
    // A table of one cell: rich text keeps a table's padding and background.
    QTextTableFormat box;
    box.setBackground(look.codeBackground);
    box.setCellPadding(8);
    box.setCellSpacing(0);
    box.setBorder(0);
    box.setMargin(0);
    box.setTopMargin(above);
    box.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    cursor.insertTable(1, 1, box);
    const QStringList lines = code.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines[i], fontFormat(look.code));
    }
    // On past the table.
    cursor.movePosition(QTextCursor::End);
}

} // namespace

QString html(const std::vector<ReadmeBlock>& blocks, const ReadmeLook& look)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    bool first = true;
    // A frame is always followed by an empty block: the next block of text takes it.
    bool inEmptyBlock = true;
    for (const ReadmeBlock& block : blocks) {
        const double above = first ? extraSpaceAbove(block.kind) : blockSpacing + extraSpaceAbove(block.kind);
        first = false;
        if (block.kind == ReadmeBlock::Kind::code) {
            addCode(cursor, block.text, look, above);
            inEmptyBlock = true;
            continue;
        }
        QTextBlockFormat format;
        format.setTopMargin(above);
        if (inEmptyBlock)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format, QTextCharFormat());
        inEmptyBlock = false;
        switch (block.kind) {
        case ReadmeBlock::Kind::heading1:
            cursor.insertText(block.text, fontFormat(look.heading1));
            break;
        case ReadmeBlock::Kind::heading2:
            cursor.insertText(block.text, fontFormat(look.heading2));
            break;
        case ReadmeBlock::Kind::heading3:
            cursor.insertText(block.text, fontFormat(look.heading3));
            break;
        case ReadmeBlock::Kind::bullet: {
            // An item of a list of its own: its wrapped lines start after the bullet.
            QTextListFormat item;
            item.setStyle(QTextListFormat::ListDisc);
            item.setIndent(1);
            cursor.createList(item);
            insertInline(cursor, block.text);
            break;
        }
        default:
            insertInline(cursor, block.text);
            break;
        }
    }
    // The block after a closing code block takes no room.
    if (inEmptyBlock && !blocks.empty()) {
        QTextBlockFormat none;
        none.setLineHeight(0, QTextBlockFormat::FixedHeight);
        cursor.setBlockFormat(none);
    }
    // The body's font is the label's, which follows the interface text size.
    static const QRegularExpression bodyStyle(QStringLiteral("<body style=\"[^\"]*\">"));
    return document.toHtml().replace(bodyStyle, QStringLiteral("<body>"));
}

} // namespace tavrin::ReadmeDocument

#include "Tavrin/Projects/Views/InlineMarkdown.h"

#include "Tavrin/DesignKit/Typography.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>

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

InlineMarkdown::InlineMarkdown(const QString& markdown, QWidget* parent)
    : QTextBrowser(parent), m_markdown(markdown), m_document(new QTextDocument(this))
{
    setDocument(m_document);
    m_document->setDocumentMargin(0);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    setContextMenuPolicy(Qt::NoContextMenu);
    // The text lies on the card, without a field of its own.
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    applyFont();
    // Raw HTML stays text, as a README's inline styling is Markdown's own.
    m_document->setMarkdown(markdown,
                            QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub)
                                | QTextDocument::MarkdownNoHTML);
    replaceImagesWithTheirText(*m_document);
    connect(this, &QTextBrowser::anchorClicked, this, &InlineMarkdown::linkActivated);
}

bool InlineMarkdown::hasHeightForWidth() const
{
    return true;
}

int InlineMarkdown::heightForWidth(int width) const
{
    // Measured on the shown document, whose own width is put back: the text edit lays it out
    // at the viewport's width.
    const double shownWidth = m_document->textWidth();
    m_document->setTextWidth(std::max(1, width));
    const int height = int(std::ceil(m_document->size().height()));
    m_document->setTextWidth(shownWidth);
    return height;
}

QSize InlineMarkdown::sizeHint() const
{
    const int width = int(std::ceil(m_document->idealWidth()));
    return QSize(width, heightForWidth(width));
}

QSize InlineMarkdown::minimumSizeHint() const
{
    return QSize(fontMetrics().averageCharWidth() * 4, fontMetrics().height());
}

bool InlineMarkdown::event(QEvent* event)
{
    // The text size of the window, once it has one.
    const bool rescale = event->type() == Typography::scaleChangedEvent()
        || ((event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
            && Typography::scaleOf(this) != m_fontScale);
    if (rescale)
        applyFont();
    return QTextBrowser::event(event);
}

void InlineMarkdown::wheelEvent(QWheelEvent* event)
{
    // Nothing to scroll here: the page around it scrolls.
    event->ignore();
}

void InlineMarkdown::applyFont()
{
    m_fontScale = Typography::scaleOf(this);
    setFont(bfont(this, TextStyle::body));
    m_document->setDefaultFont(font());
    updateGeometry();
}

} // namespace tavrin

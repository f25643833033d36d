/*
 * Keeps a README as text, as blocks and as the rich text shown in one label. New text is split
 * into blocks, and the blocks are rendered with fonts and colours resolved from the widget's
 * current text scale and palette. A change of scale or palette repeats only the rendering, from
 * the blocks already held. Clicked links come back through the label's signal and pass the link
 * policy before the desktop gets them.
 */
#include "Tavrin/Projects/Views/ReadmeMarkdown.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Projects/LinkPolicy.h"
#include "Tavrin/Projects/ReadmeBlocks.h"
#include "Tavrin/Projects/Views/ReadmeDocument.h"

#include <QBoxLayout>

namespace tavrin {

namespace {

QFont weighted(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

// A translucent colour laid over an opaque one: rich text knows no opacity.
QColor laidOver(const QColor& ink, const QColor& base)
{
    // Each channel is ink * a + base * (1 - a): black at alpha 0.25 over white gives 0.75 in all
    // three, an opaque light grey.
    const float a = ink.alphaF();
    return QColor::fromRgbF(ink.redF() * a + base.redF() * (1 - a), ink.greenF() * a + base.greenF() * (1 - a),
                            ink.blueF() * a + base.blueF() * (1 - a));
}

} // namespace

ReadmeMarkdown::ReadmeMarkdown(DesktopOpener& desktop, const QString& text, QWidget* parent)
    : QWidget(parent), m_label(new KitLabel), m_desktop(desktop)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_label);
    m_label->setObjectName(QStringLiteral("readmeText"));
    m_label->setTextFormat(Qt::RichText);
    m_label->style(TextStyle::body).wrapping();
    m_label->setOpenExternalLinks(false);
    m_label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    connect(m_label, &QLabel::linkActivated, this, [this](const QString& link) { activateLink(QUrl(link)); });
    // Set here and not through setText, whose comparison would skip the first fill when the text
    // is empty.
    m_text = text;
    fill();
}

void ReadmeMarkdown::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    fill();
}

void ReadmeMarkdown::activateLink(const QUrl& link)
{
    if (LinkPolicy::opens(link))
        m_desktop.openAddress(link);
}

bool ReadmeMarkdown::event(QEvent* event)
{
    // Headings and code carry their sizes and the code its fill: a new text size or desktop
    // theme sets them again.
    const bool newScale = event->type() == Typography::scaleChangedEvent() || event->type() == QEvent::Show;
    // A show rebuilds only if the scale moved since the last rendering; a palette change always
    // does, as the colours are written into the rich text.
    if ((newScale && Typography::scaleOf(this) != m_renderedScale) || event->type() == QEvent::PaletteChange)
        render();
    return QWidget::event(event);
}

void ReadmeMarkdown::fill()
{
    m_blocks = ReadmeBlocks::split(m_text);
    render();
}

void ReadmeMarkdown::render()
{
    m_renderedScale = Typography::scaleOf(this);
    // Without blocks the label is hidden, so it takes no room in the column.
    m_label->setVisible(!m_blocks.empty());
    const ReadmeLook look{
        weighted(bfont(this, TextStyle::title2), QFont::Bold),
        weighted(bfont(this, TextStyle::title3), QFont::DemiBold), bfont(this, TextStyle::headline),
        bfont(this, 11, QFont::Normal, FontDesign::monospaced),
        laidOver(Color::withOpacity(Color::quaternary(palette()), 0.4), palette().color(QPalette::Base))};
    m_label->setText(ReadmeDocument::html(m_blocks, look));
}

} // namespace tavrin

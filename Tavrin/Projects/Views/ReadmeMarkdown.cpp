#include "Tavrin/Projects/Views/ReadmeMarkdown.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Projects/LinkPolicy.h"
#include "Tavrin/Projects/ReadmeBlocks.h"
#include "Tavrin/Projects/Views/InlineMarkdownHtml.h"
#include "Tavrin/Projects/Views/ReportChip.h"

#include <QBoxLayout>
#include <QDesktopServices>

namespace tavrin {

namespace {

KitLabel* headingLabel(const ReadmeBlock& block)
{
    auto* label = new KitLabel(block.text);
    label->setTextFormat(Qt::PlainText);
    label->wrapping();
    switch (block.kind) {
    case ReadmeBlock::Kind::heading1:
        label->style(TextStyle::title2, QFont::Bold);
        label->setContentsMargins(0, 6, 0, 0);
        break;
    case ReadmeBlock::Kind::heading2:
        label->style(TextStyle::title3, QFont::DemiBold);
        label->setContentsMargins(0, 6, 0, 0);
        break;
    default:
        label->style(TextStyle::headline);
        label->setContentsMargins(0, 4, 0, 0);
        break;
    }
    return label;
}

QWidget* codeBlock(const QString& code, const QPalette& palette)
{
    auto* block = new ReportChip(QMargins(8, 8, 8, 8), 6, Color::withOpacity(Color::quaternary(palette), 0.4));
    block->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* text = new KitLabel(code);
    text->setTextFormat(Qt::PlainText);
    text->points(11, QFont::Normal, FontDesign::monospaced).wrapping();
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    block->add(text);
    return block;
}

} // namespace

ReadmeMarkdown::ReadmeMarkdown(const QString& text, QWidget* parent)
    : QWidget(parent),
      m_column(new QVBoxLayout(this)),
      m_opener([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(7);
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
    if (LinkPolicy::opens(link) && m_opener)
        m_opener(link);
}

void ReadmeMarkdown::fill()
{
    WidgetSwap::clear(*m_column);
    m_blocks = ReadmeBlocks::split(m_text);
    for (const ReadmeBlock& block : m_blocks)
        m_column->addWidget(blockWidget(block));
}

QWidget* ReadmeMarkdown::blockWidget(const ReadmeBlock& block)
{
    switch (block.kind) {
    case ReadmeBlock::Kind::heading1:
    case ReadmeBlock::Kind::heading2:
    case ReadmeBlock::Kind::heading3: {
        KitLabel* label = headingLabel(block);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    }
    case ReadmeBlock::Kind::code:
        return codeBlock(block.text, palette());
    case ReadmeBlock::Kind::bullet: {
        auto* item = new QWidget;
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* bullet = new KitLabel(QStringLiteral("•"));
        bullet->style(TextStyle::body).tone(KitLabel::Tone::secondary);
        row->addWidget(bullet, 0, Qt::AlignTop);
        row->addWidget(inlineText(block.text), 1);
        return item;
    }
    case ReadmeBlock::Kind::paragraph:
        break;
    }
    return inlineText(block.text);
}

QWidget* ReadmeMarkdown::inlineText(const QString& markdown)
{
    auto* label = new KitLabel(inlineMarkdownHtml(markdown));
    label->setObjectName(QStringLiteral("readmeInline"));
    label->setTextFormat(Qt::RichText);
    label->style(TextStyle::body).wrapping();
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(label, &QLabel::linkActivated, this, [this](const QString& link) { activateLink(QUrl(link)); });
    return label;
}

} // namespace tavrin

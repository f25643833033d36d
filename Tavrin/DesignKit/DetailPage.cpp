/*
 * Builds a detail page as one column and lets its lines change afterwards without rebuilding it.
 * The constructor places the when line, the title block and the content, then leaves the remaining
 * height to a stretch. The setters write into the existing labels and return whether anything
 * changed; the meta label is created only when a text for it first arrives.
 */
#include "Tavrin/DesignKit/DetailPage.h"

#include "Tavrin/DesignKit/KitLabel.h"

#include <QBoxLayout>

#include <utility>

namespace tavrin {

DetailPage::DetailPage(const QString& when, const QString& title, const std::optional<QString>& meta, QWidget* content,
                       QWidget* parent)
    : QWidget(parent),
      m_content(content),
      m_when(new KitLabel(when)),
      m_title(new KitLabel(title)),
      m_titleBlock(new QVBoxLayout)
{
    m_when->setObjectName(QStringLiteral("when"));
    m_when->points(11).tone(KitLabel::Tone::secondary);
    m_when->setAlignment(Qt::AlignHCenter);
    // An empty line keeps its place, so every page's title starts at the same height.
    m_when->setMinimumHeight(m_when->fontMetrics().height());

    m_titleBlock->setSpacing(4);
    m_titleBlock->setContentsMargins(0, 0, 0, 0);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->points(28, QFont::Bold).wrapping();
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_titleBlock->addWidget(m_title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(22);
    layout->addWidget(m_when);
    layout->addLayout(m_titleBlock);
    setMeta(meta); // inside the page already, so that showing it never makes a window of it
    if (content)
        layout->addWidget(content);
    layout->addStretch(1);
}

namespace {

bool changeText(KitLabel& label, const QString& text)
{
    if (label.text() == text)
        return false;
    label.setText(text);
    return true;
}

} // namespace

bool DetailPage::setWhen(const QString& when)
{
    return changeText(*m_when, when);
}

bool DetailPage::setTitle(const QString& title)
{
    return changeText(*m_title, title);
}

bool DetailPage::setMeta(const std::optional<QString>& meta)
{
    // The flag is kept here because a widget's own isVisible() is false for as long as its page is
    // not on screen.
    const bool wasShown = std::exchange(m_metaShown, meta.has_value());
    if (!meta) {
        if (m_meta)
            m_meta->hide();
        return wasShown;
    }
    // First use: the new label goes below the title, inside the title block, and counts as a
    // change whatever its text.
    if (!m_meta) {
        m_meta = new KitLabel(*meta);
        m_meta->setObjectName(QStringLiteral("meta"));
        m_meta->points(12).tone(KitLabel::Tone::secondary).wrapping();
        m_meta->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_titleBlock->addWidget(m_meta);
        return true;
    }
    if (!wasShown)
        m_meta->show();
    // changeText must stand first, or the short circuit would skip the new text when the line
    // reappears. Hidden with "a" and set to "a" again, the text is equal but the result is still
    // true.
    return changeText(*m_meta, *meta) || !wasShown;
}

} // namespace tavrin

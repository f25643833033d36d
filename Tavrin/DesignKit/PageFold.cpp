/*
 * Ties a FoldingSection to a function that builds its content. The function runs on each opening
 * and each refresh of an open fold, so it must return a new widget every time and what it captures
 * must live as long as the fold.
 */
#include "Tavrin/DesignKit/PageFold.h"

#include "Tavrin/DesignKit/FoldingSection.h"

#include <QVBoxLayout>

namespace tavrin {

PageFold::PageFold(const QString& title, const QString& key, Content content, QWidget* parent)
    : QWidget(parent), m_section(new FoldingSection(title, std::nullopt, key, false)), m_content(std::move(content))
{
    m_section->usePageLook();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_section);
    connect(m_section, &FoldingSection::openChanged, this, &PageFold::follow);
    // The section may already be open when it is made, before the signal was connected, so the
    // first state is applied by hand.
    follow(m_section->isOpen());
}

void PageFold::setSummary(const QString& summary)
{
    m_section->setSummary(summary);
}

void PageFold::refresh()
{
    // A closed fold can skip this, as opening it builds from the current data anyway.
    if (isOpen())
        m_section->setContent(m_content());
}

bool PageFold::isOpen() const
{
    return m_section->isOpen();
}

QWidget* PageFold::content() const
{
    return m_section->content();
}

// A closed fold builds nothing: its content goes when it closes and is made when it opens.
void PageFold::follow(bool open)
{
    m_section->setContent(open ? m_content() : nullptr);
}

} // namespace tavrin

/*
 * Frames the README renderer in a card under an icon and a heading. New text goes straight to the
 * renderer, which ignores text equal to what it already holds, so setting the same README again
 * costs no rebuild.
 */
#include "Tavrin/Projects/Views/ReadmePanel.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/SymbolHeading.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/Projects/Views/ReadmeMarkdown.h"

#include <QBoxLayout>

namespace tavrin {

ReadmePanel::ReadmePanel(DesktopOpener& desktop, const QString& text, QWidget* parent)
    : QWidget(parent), m_markdown(new ReadmeMarkdown(desktop, text))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The layouts take ownership of the panel, which therefore needs no parent here.
    auto* panel = new Panel;
    outer->addWidget(panel);
    auto* icon = new SymbolIcon(QStringLiteral("doc.text"), 16);
    icon->setTone(KitLabel::Tone::secondary);
    panel->add(symbolHeading(icon, QStringLiteral("README")));
    panel->add(m_markdown);
}

void ReadmePanel::setText(const QString& text)
{
    m_markdown->setText(text);
}

} // namespace tavrin

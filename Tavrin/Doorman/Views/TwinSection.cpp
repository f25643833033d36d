/*
 * Offers to merge a project into the one it resembles or to let it stand alone. update() keeps the
 * match and words the section after it; the buttons hand that kept match to the store's
 * look-alikes.
 */
#include "Tavrin/Doorman/Views/TwinSection.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageSection.h"
#include "Tavrin/Doorman/DoormanPageTexts.h"
#include "Tavrin/Doorman/DoormanStore.h"

#include <QVBoxLayout>

namespace tavrin {

TwinSection::TwinSection(DoormanStore& doorman, QWidget* parent)
    : QWidget(parent),
      m_doorman(doorman),
      m_text(new KitLabel),
      m_merge(new LinkButton(QString(), 13)),
      m_alone(new LinkButton(QStringLiteral("Stands Alone"), 13))
{
    m_text->points(13).wrapping();
    QVBoxLayout* layout = PageSection::titled(*this, QStringLiteral("Newly started"));
    layout->addWidget(m_text);
    layout->addLayout(PageSection::buttonRow({m_merge, m_alone}));
    // Reads m_match at the click, so the merge goes to the match of the last update(), and without
    // one the click does nothing.
    connect(m_merge, &QPushButton::clicked, this, [this] {
        if (m_match)
            m_doorman.lookAlikes().doormanMerge(*m_match);
    });
    connect(m_alone, &QPushButton::clicked, this, [this] {
        if (m_match)
            m_doorman.lookAlikes().doormanDismiss(*m_match);
    });
    hide();
}

void TwinSection::update(const std::optional<Doorman::Match>& match)
{
    m_match = match;
    setVisible(match.has_value());
    // The label keeps its earlier words while hidden, so text() alone does not tell whether there
    // is a match.
    if (!match)
        return;
    m_text->setText(DoormanPageTexts::twinText(*match));
    m_merge->setText(QStringLiteral("Merge into ") + match->otherName);
}

QString TwinSection::text() const
{
    return m_text->text();
}

} // namespace tavrin

/*
 * Builds the card's widgets once, in the constructor, from a VisionCard that has already settled
 * the texts and whether the link and the AI line exist. Nothing here updates them later, so other
 * texts need a new panel. A click on the link goes out as editRequested, and the receiver does the
 * editing.
 */
#include "Tavrin/Projects/Views/VisionPanel.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/TextStyle.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Projects/Views/CockpitParts.h"

#include <QHBoxLayout>

namespace tavrin {

VisionPanel::VisionPanel(const std::optional<QString>& vision, const std::optional<QString>& intent, bool editable,
                         QWidget* parent)
    : QWidget(parent), m_card(VisionCard::of(vision, intent, editable))
{
    setObjectName(QStringLiteral("visionPanel"));
    Panel* panel = CockpitParts::panelIn(this);
    auto* header = new QHBoxLayout;
    auto* title = new KitLabel(m_card.title, panel);
    title->style(TextStyle::headline);
    header->addWidget(title, 1);
    // Without this text m_edit stays null, so users of editButton() must check for that.
    if (m_card.editButton) {
        m_edit = new LinkButton(*m_card.editButton, TextStyles::metrics(TextStyle::caption).pointSize, panel);
        m_edit->setToolTip(QStringLiteral("Describe what it’s about for you — every analysis treats this as "
                                          "authoritative, ahead of PRD and code."));
        connect(m_edit, &QPushButton::clicked, this, &VisionPanel::editRequested);
        header->addWidget(m_edit, 0, Qt::AlignVCenter);
    }
    panel->column()->addLayout(header);

    auto* main = new KitLabel(m_card.main, panel);
    main->setObjectName(QStringLiteral("visionText"));
    main->style(TextStyle::body).tone(m_card.ownWords ? KitLabel::Tone::primary : KitLabel::Tone::secondary);
    main->wrapping();
    // Plain text shows markup in the owner's or the AI's words literally instead of rendering it.
    main->setTextFormat(Qt::PlainText);
    panel->add(main);
    if (m_card.aiLine) {
        auto* ai = new KitLabel(*m_card.aiLine, panel);
        ai->setObjectName(QStringLiteral("visionAiLine"));
        ai->style(TextStyle::caption).tone(KitLabel::Tone::tertiary).maxLines(2);
        ai->setTextFormat(Qt::PlainText);
        panel->add(ai);
    }
    // The stretch takes spare height, which keeps the texts together at the top.
    panel->column()->addStretch(1);
}

} // namespace tavrin

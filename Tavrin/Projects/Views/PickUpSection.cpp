/*
 * Creates the buttons and the two text labels once and later changes their text, look and
 * visibility. update() takes the texts and the choice of buttons from a PickUp, while setFacts()
 * fills the fact lines; neither touches the other's part. The reading methods go by what is
 * visible within the section, so they give the same answer while the page itself is off screen.
 */
#include "Tavrin/Projects/Views/PickUpSection.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/PageSection.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "common/PlatformText.h"

#include <QVBoxLayout>

namespace tavrin {

namespace {

// The action is copied into the connection, so a later change to the caller's function has no
// effect. The object name keeps the text given here, even where update() changes the label.
QPushButton* pickUpButton(const QString& text, const std::function<void()>& action, QWidget* owner)
{
    auto* button = new LinkButton(PlatformText::onControl(text), 13);
    button->setObjectName(text);
    QObject::connect(button, &QPushButton::clicked, owner, [action] {
        // Calling an empty std::function would throw, so a button without an action does nothing.
        if (action)
            action();
    });
    return button;
}

} // namespace

const QString PickUpSection::continuePrompt = QStringLiteral(
    "Read STATE.md (start with any handover block) and the last commits, say in three lines where this "
    "project stands and what comes next, then wait.");

PickUpSection::PickUpSection(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_facts(new QWidget), m_note(new KitLabel), m_text(new KitLabel)
{
    auto* factColumn = new QVBoxLayout(m_facts);
    factColumn->setContentsMargins(0, 0, 0, 6); // the outdated note keeps a small gap below
    factColumn->setSpacing(4);
    m_facts->hide();
    m_note->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    m_text->wrapping();
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_startDeep = pickUpButton(QStringLiteral("Start Deep Analysis"), m_actions.deepAnalyze, this);
    m_continue = pickUpButton(QStringLiteral("Continue in Claude Code"), m_actions.continueInClaude, this);
    m_continue->setToolTip(
        PlatformText::shown(QStringLiteral("Opens Claude Code in Terminal, starting with the state of this project")));
    m_startWith = pickUpButton(QStringLiteral("Start with"), m_actions.startWith, this);
    m_startWith->setToolTip(PlatformText::shown(QStringLiteral("Opens Terminal with this step — you see every step")));
    m_again = pickUpButton(QStringLiteral("Analyze Again"), m_actions.deepAnalyze, this);
    m_report = pickUpButton(QStringLiteral("Full Report…"), m_actions.fullReport, this);
    // Both send the project's context to the AI at once.
    liveReachArea::sendsAtOnce(m_startDeep);
    liveReachArea::sendsAtOnce(m_again);

    QVBoxLayout* layout = PageSection::titled(*this, QStringLiteral("Pick Up Here"));
    layout->addWidget(m_facts);
    layout->addWidget(m_note);
    layout->addWidget(m_text);
    layout->addLayout(PageSection::buttonRow({m_startDeep}));
    layout->addLayout(PageSection::buttonRow({m_continue, m_startWith, m_again, m_report}));
    // This is the section's own update(), which hides QWidget::update() here. The empty PickUp
    // settles texts and visibility before the first real one arrives; as it holds no text, the
    // deep analysis is on offer.
    update({});
}

void PickUpSection::update(const ProjectPageTexts::PickUp& p)
{
    using First = ProjectPageTexts::PickUp::FirstButton;
    m_shown = p;
    m_note->setVisible(p.outdatedNote.has_value());
    m_note->setText(p.outdatedNote.value_or(QString()));
    if (p.text) {
        // A current analysis reads in full; an outdated one steps back and stays short.
        const bool current = !p.outdatedNote;
        m_text->points(current ? 14 : 13)
            .tone(current ? KitLabel::Tone::primary : KitLabel::Tone::secondary, current ? 0.85 : 1.0);
        m_text->maxLines(current ? 0 : 3);
        m_text->setText(*p.text);
    } else {
        // The same label serves both branches, so size, tone and line limit are set in each;
        // otherwise a fallback shown after an outdated analysis would keep its limit of three
        // lines.
        m_text->points(13).tone(p.fallbackIsNote ? KitLabel::Tone::primary : KitLabel::Tone::secondary,
                                p.fallbackIsNote ? 0.85 : 1.0);
        m_text->maxLines(0);
        m_text->setText(p.fallback.value_or(QString()));
    }
    // The deep analysis is offered just where there is no analysis text. Of the next two buttons
    // at most one shows, as p.first holds a single value; the report button is left alone and
    // stays visible.
    m_startDeep->setVisible(!p.text);
    m_continue->setVisible(p.first == First::ContinueInClaude);
    m_startWith->setVisible(p.first == First::StartWith);
    m_startWith->setText(PlatformText::onControl(p.startWithLabel));
    m_again->setVisible(p.analyzeAgain);
}

void PickUpSection::setFacts(const QStringList& facts)
{
    // The same facts again keep their labels, so a repeated call rebuilds nothing.
    if (facts == m_factLines)
        return;
    m_factLines = facts;
    QLayout* column = m_facts->layout();
    WidgetSwap::clear(*column);
    for (const QString& fact : facts) {
        auto* line = new KitLabel(fact);
        line->points(12).tone(KitLabel::Tone::secondary).wrapping();
        line->maxLines(2);
        column->addWidget(line);
    }
    m_facts->setVisible(!facts.isEmpty());
}

QString PickUpSection::text() const
{
    return m_text->text();
}

QString PickUpSection::note() const
{
    // isVisibleTo(this) tells whether the note would show if the section did; isVisible() would be
    // false on a page not yet on screen.
    return m_note->isVisibleTo(this) ? m_note->text() : QString();
}

QStringList PickUpSection::buttonTexts() const
{
    QStringList texts;
    for (QPushButton* button : {m_startDeep, m_continue, m_startWith, m_again, m_report})
        if (button->isVisibleTo(this))
            texts.append(button->text());
    return texts;
}

// Compares with the label as it reads now, not with the object name, so a text from buttonTexts()
// finds its button. A hidden button counts as not there and gives null.
QPushButton* PickUpSection::button(const QString& text) const
{
    for (QPushButton* button : {m_startDeep, m_continue, m_startWith, m_again, m_report})
        if (button->isVisibleTo(this) && button->text() == text)
            return button;
    return nullptr;
}

} // namespace tavrin

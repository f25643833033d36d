/*
 * Builds and updates the card that asks the user about a waiting step. The constructor creates
 * both button rows once; each later update picks which row is visible and rewrites the texts.
 * Whether the step already carries evidence is remembered between calls, because it selects the
 * wording as well as the decision sent on a click. Clicks are only passed to the callbacks, and
 * the card changes its look when it is shown a step again.
 */
#include "Tavrin/Missions/Views/MissionGateCard.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Shapes.h"
#include "Tavrin/DesignKit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

// The callbacks are invoked without a test for emptiness, so all three must be set. The child
// widgets start without a parent and are taken over by the card through the layouts.
MissionGateCard::MissionGateCard(Actions actions, QWidget* parent)
    : QWidget(parent),
      m_actions(std::move(actions)),
      m_heading(new KitLabel),
      m_title(new KitLabel),
      m_explanation(new KitLabel),
      m_decision(new QWidget),
      m_goOn(new QPushButton),
      m_skip(new QPushButton(QStringLiteral("Skip"))),
      m_cancel(new QPushButton(QStringLiteral("Cancel Mission…"))),
      m_restart(new QWidget),
      m_resume(new QPushButton(QStringLiteral("Resume")))
{
    setObjectName(QStringLiteral("MissionGateCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    auto* hand = new SymbolIcon(QStringLiteral("hand.raised.fill"), 14);
    hand->setColor(Color::systemOrange());
    head->addWidget(hand);
    m_heading->style(TextStyle::callout, QFont::DemiBold).wrapping();
    head->addWidget(m_heading, 1);
    column->addLayout(head);
    m_title->style(TextStyle::subheadline).wrapping();
    column->addWidget(m_title);
    m_explanation->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    column->addWidget(m_explanation);

    auto* decision = new QHBoxLayout(m_decision);
    decision->setContentsMargins(0, 0, 0, 0);
    decision->setSpacing(10);
    m_goOn->setDefault(true);
    for (QPushButton* button : {m_goOn, m_skip, m_cancel})
        decision->addWidget(button);
    decision->addStretch(1);
    // The flag is read at the time of the click, so this one button sends userVerified for a step
    // with evidence and approve for one without, in line with its current caption.
    connect(m_goOn, &QPushButton::clicked, this,
            [this] { m_actions.decide(m_external ? GateDecision::userVerified : GateDecision::approve); });
    connect(m_skip, &QPushButton::clicked, this, [this] { m_actions.decide(GateDecision::skip); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_actions.cancel(); });
    column->addWidget(m_decision);

    auto* restart = new QHBoxLayout(m_restart);
    restart->setContentsMargins(0, 0, 0, 0);
    restart->setSpacing(10);
    auto* note = new KitLabel(QStringLiteral("The mission loop isn’t running right now (e.g. after an app restart)."));
    note->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    restart->addWidget(note, 1);
    m_resume->setDefault(true);
    restart->addWidget(m_resume);
    connect(m_resume, &QPushButton::clicked, this, [this] { m_actions.resume(); });
    column->addWidget(m_restart);
}

QString MissionGateCard::heading() const
{
    return m_heading->text();
}

// Hides QWidget's own show() for calls on this type, and does not alter the card's own visibility;
// use setVisible for that.
void MissionGateCard::show(const MissionStep& step, qsizetype index, bool driving, bool waiting)
{
    // Presence alone counts: evidence that is set but empty still makes this an external
    // confirmation. This must be set before the texts below, which depend on it.
    m_external = step.evidence.has_value();
    // The index counts from 0 and the heading from 1, so index 2 reads "Step 3".
    m_heading->setText(QStringLiteral("Step %1").arg(index + 1)
                       + (m_external ? QStringLiteral(" is waiting for your external confirmation")
                                     : QStringLiteral(" is waiting for approval")));
    m_title->setText(step.title);
    m_explanation->setText(m_external
                               ? QStringLiteral("The agent reports this step as done. Check the result outside "
                                                "the app (e.g. in the dashboard) and confirm here — or skip it.")
                               : QStringLiteral("This step has an outside effect (upload, push, delete). It runs "
                                                "only after your explicit approval."));
    m_goOn->setText(m_external ? QStringLiteral("Confirmed Externally") : QStringLiteral("Approve"));
    m_decision->setVisible(driving);
    // A decision given before the loop waits would be dropped: the buttons work once it waits.
    m_goOn->setEnabled(waiting);
    // Cancel is left enabled, so a driven mission can be cancelled even before the loop waits.
    m_skip->setEnabled(waiting);
    // Exact opposite of the decision row, so one of the two rows is offered and never both.
    m_restart->setVisible(!driving);
}

void MissionGateCard::paintEvent(QPaintEvent*)
{
    const QColor orange = Color::systemOrange();
    QPainter painter(this);
    // The half-pixel inset centres the one-pixel stroke on the outermost pixels: on a card 200
    // wide the outline runs from 0.5 to 199.5 and its stroke covers 0 to 200 without being
    // clipped. Child widgets are painted afterwards and so lie on top of the fill.
    Shapes::rounded(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, Color::withOpacity(orange, 0.08),
                    Shapes::Stroke{Color::withOpacity(orange, 0.25), 1});
}

} // namespace tavrin

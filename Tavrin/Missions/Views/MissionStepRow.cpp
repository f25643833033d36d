/*
 * Shows one mission step as a row: a status mark, the numbered title with its pills, the done
 * condition and evidence that can be unfolded. All widgets are created once, and each update
 * rewrites their texts and visibility, so a row can be reused for another step. The row doesn't
 * unfold itself: a click reports the step's id to the callback, and the row changes when it is
 * next shown with a new expanded value.
 */
#include "Tavrin/Missions/Views/MissionStepRow.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Missions/Views/StatePill.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Shared by the icon's fixed width and the evidence indent, which keeps the two aligned.
constexpr int iconColumn = 16;

} // namespace

// The callback is invoked without a test for emptiness, so it must be set.
MissionStepRow::MissionStepRow(std::function<void(const QUuid&)> toggled, QWidget* parent)
    : QWidget(parent),
      m_toggled(std::move(toggled)),
      m_symbol(new SymbolIcon(QStringLiteral("circle"), 14)),
      m_busy(BusyMark::ring(12)),
      m_title(new KitLabel),
      m_approval(new StatePill(true)),
      m_external(new StatePill(true)),
      m_doneWhen(new KitLabel),
      m_evidenceLine(new QWidget),
      m_evidenceButton(new QToolButton),
      m_evidence(new KitLabel)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    auto* icon = new QWidget;
    icon->setFixedWidth(iconColumn);
    auto* iconLayout = new QVBoxLayout(icon);
    iconLayout->setContentsMargins(0, 1, 0, 0);
    // The symbol and the busy ring sit in the same column; showStatus keeps exactly one of them
    // visible, so the title does not shift when a step starts or ends.
    iconLayout->addWidget(m_symbol, 0, Qt::AlignHCenter | Qt::AlignTop);
    iconLayout->addWidget(m_busy, 0, Qt::AlignHCenter | Qt::AlignTop);
    iconLayout->addStretch(1);
    first->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    m_title->style(TextStyle::callout, QFont::Medium).wrapping();
    // The pill texts never change after this; updates only show or hide the pills.
    m_approval->show({QStringLiteral("approval"), MissionTabText::Tone::orange});
    m_external->show({QStringLiteral("external"), MissionTabText::Tone::orange});
    // The title takes the row's width before it wraps; the pills stand at the row's end.
    titleLine->addWidget(m_title, 1);
    titleLine->addWidget(m_approval, 0, Qt::AlignTop);
    titleLine->addWidget(m_external, 0, Qt::AlignTop);
    texts->addLayout(titleLine);
    m_doneWhen->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping().maxLines(2);
    texts->addWidget(m_doneWhen);
    first->addLayout(texts, 1);
    column->addLayout(first);

    auto* evidence = new QHBoxLayout(m_evidenceLine);
    // Icon width plus the first line's spacing, 16 + 10 = 26, so the evidence starts at the same
    // left edge as the title.
    evidence->setContentsMargins(iconColumn + 10, 0, 0, 0);
    auto* evidenceColumn = new QVBoxLayout;
    evidenceColumn->setSpacing(4);
    m_evidenceButton->setAutoRaise(true);
    m_evidenceButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_evidenceButton->setText(QStringLiteral("Evidence"));
    // No step is held until the first update, so a click before that does nothing. The id is read
    // at the click and thus belongs to the step shown last.
    connect(m_evidenceButton, &QToolButton::clicked, this, [this] {
        if (m_shown)
            m_toggled(m_shown->id);
    });
    evidenceColumn->addWidget(m_evidenceButton, 0, Qt::AlignLeft);
    m_evidence->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    m_evidence->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_evidence->setContentsMargins(8, 8, 8, 8);
    // Without this the label would not paint the Window colour set just below.
    m_evidence->setAutoFillBackground(true);
    QPalette fill = m_evidence->palette();
    fill.setColor(QPalette::Window, Color::withOpacity(Color::quaternary(palette()), 0.4));
    m_evidence->setPalette(fill);
    evidenceColumn->addWidget(m_evidence);
    evidence->addLayout(evidenceColumn, 1);
    column->addWidget(m_evidenceLine);
}

QString MissionStepRow::titleText() const
{
    return m_title->text();
}

// Hides QWidget's own show() for calls on this type. The row's own visibility is not touched.
void MissionStepRow::show(const MissionStep& step, qsizetype index, bool expanded)
{
    // Repeated calls with equal values return early and leave the widgets alone. The index is part
    // of the test because the same step may move and then needs a new number.
    if (m_shown == step && m_index == index && m_expanded == expanded)
        return;
    m_shown = step;
    m_index = index;
    m_expanded = expanded;
    const QString number = QString::number(index + 1);
    m_title->setText(number + QStringLiteral(". ") + step.title);
    // The two pills are independent: a step with an approval gate that the user also verifies
    // shows both.
    m_approval->setVisible(step.gate == MissionStep::Gate::Approval);
    m_external->setVisible(step.verify == MissionStep::Verify::User);
    m_doneWhen->setText(QStringLiteral("Done when: ") + step.doneWhen);
    // Evidence that is present but empty counts as none, so no button appears that would unfold a
    // blank box.
    const bool hasEvidence = step.evidence && !step.evidence->isEmpty();
    m_evidenceLine->setVisible(hasEvidence);
    m_evidenceButton->setIcon(
        QIcon(Icons::pixmap(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 10,
                            Color::secondary(palette()), devicePixelRatioF())));
    // The visible caption is the same in every row; the number lets assistive tools tell the
    // buttons apart.
    m_evidenceButton->setAccessibleName(QStringLiteral("Toggle evidence for step ") + number);
    m_evidenceButton->setFont(bfont(this, TextStyle::caption2));
    QPalette quiet = m_evidenceButton->palette();
    quiet.setColor(QPalette::ButtonText, Color::secondary(palette()));
    m_evidenceButton->setPalette(quiet);
    m_evidence->setVisible(hasEvidence && expanded);
    // Set even while hidden, and cleared when there is no evidence, so a reused row keeps no text
    // from an earlier step.
    m_evidence->setText(step.evidence.value_or(QString()));
    showStatus(step.status);
}

// Each status with a symbol sets both its shape and its colour, since the icon keeps what the
// previous status gave it: going from Green to Pending without the tone would leave a green
// circle.
void MissionStepRow::showStatus(MissionStep::Status status)
{
    using Status = MissionStep::Status;
    m_busy->setVisible(status == Status::Running);
    m_symbol->setVisible(status != Status::Running);
    switch (status) {
    case Status::Pending:
        m_symbol->setSymbol(QStringLiteral("circle"));
        m_symbol->setTone(KitLabel::Tone::secondary);
        break;
    // The symbol is hidden while the ring is shown, so its old look can stay until the next status
    // replaces it.
    case Status::Running:
        break;
    case Status::Green:
        m_symbol->setSymbol(QStringLiteral("checkmark.circle.fill"));
        m_symbol->setColor(Color::systemGreen());
        break;
    case Status::Red: // a red step is to be looked at, not an alarm
        m_symbol->setSymbol(QStringLiteral("exclamationmark.triangle.fill"));
        m_symbol->setColor(Color::systemOrange());
        break;
    case Status::Gated:
        m_symbol->setSymbol(QStringLiteral("hand.raised.fill"));
        m_symbol->setColor(Color::systemOrange());
        break;
    case Status::Skipped:
        m_symbol->setSymbol(QStringLiteral("forward.circle"));
        m_symbol->setTone(KitLabel::Tone::secondary);
        break;
    }
}

} // namespace tavrin

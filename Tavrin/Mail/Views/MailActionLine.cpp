/*
 * Shows two independent rows, an error text and the last action with its undo, both drawn from
 * MailStore's state. refresh() runs once at construction and again on each actionsChanged signal.
 * The widget keeps no copy of the action, so an undo works on what the state holds at the click.
 */
#include "Tavrin/Mail/Views/MailActionLine.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/Mail/MailListText.h"
#include "Tavrin/Mail/MailStore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

MailActionLine::MailActionLine(MailStore& mail, QWidget* parent) : QWidget(parent), m_mail(mail)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_problem = new KitLabel(QString(), this);
    m_problem->setObjectName(QStringLiteral("mailActionProblem"));
    m_problem->style(TextStyle::caption).color(Color::systemRed()).wrapping();
    m_problem->setContentsMargins(10, 0, 10, 4);
    column->addWidget(m_problem);
    m_last = new QWidget(this);
    auto* row = new QHBoxLayout(m_last);
    row->setContentsMargins(10, 0, 10, 4);
    row->setSpacing(6);
    m_text = new KitLabel(QString(), m_last);
    m_text->setObjectName(QStringLiteral("mailLastAction"));
    m_text->style(TextStyle::caption).tone(KitLabel::Tone::secondary).maxLines(1);
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // cut at the tail, never widen the list
    row->addWidget(m_text, 1);
    row->addSpacing(4);
    m_undo = new LinkButton(QStringLiteral("Undo"), 12, m_last);
    row->addWidget(m_undo);
    m_undoing = BusyMark::ring(12, m_last);
    row->addWidget(m_undoing);
    column->addWidget(m_last);
    connect(&mail, &MailStore::actionsChanged, this, &MailActionLine::refresh);
    connect(m_undo, &QPushButton::clicked, this, [this] {
        // Tested at the click, because the state may have no last action by then.
        if (const auto& last = m_mail.state().lastAction)
            QCoro::Task<> undoing = m_mail.actions().undoActions(last->entries);
    });
    // The signal reports only later changes, so the present state has to be fetched once.
    refresh();
}

void MailActionLine::refresh()
{
    const MailState& state = m_mail.state();
    m_problem->setText(state.actionProblem.value_or(QString()));
    m_problem->setVisible(state.actionProblem.has_value());
    // The test for entries also protects the front() call further down, which needs a list that is
    // not empty.
    const bool shown = state.lastAction && !state.lastAction->entries.isEmpty();
    m_last->setVisible(shown);
    setVisible(shown || state.actionProblem); // takes no room in the list column while empty
    if (!shown)
        return;
    m_text->setText(MailListText::actionLine(state.lastAction->entries, state.lastAction->title));
    // An action with several entries is recognised by the id of its first one. Button and ring
    // take opposite values, so exactly one of them is shown in the row.
    const bool undoing = state.acting == state.lastAction->entries.front().id;
    m_undo->setVisible(!undoing);
    m_undoing->setVisible(undoing);
}

} // namespace tavrin

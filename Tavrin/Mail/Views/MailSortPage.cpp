/*
 * Shows the plan for sorting the inbox, lets the user tick mails, starts the sort after a question
 * and offers the undo of that run. Plan, ticks, progress and results live in MailState; of what is
 * shown, the page itself decides just whether the staying mails are unfolded. Buttons call the
 * sortPlan() operations, and planChanged or runsChanged leads back to refresh(), which sets the
 * head line and gives the slot a key with a builder. The signals are connected before openPlan()
 * is called, so the changes it reports reach the page.
 */
#include "Tavrin/Mail/Views/MailSortPage.h"

#include "MailKit/MailSorter.h"
#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Mail/MailRunText.h"
#include "Tavrin/Mail/MailSortText.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailFormParts.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// A plan row's subject over its details, each one line.
QWidget* rowText(const mail::MailPlanZeile& row, bool withDay)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 3, 0, 3);
    column->setSpacing(1);
    // A mail without a subject still gets a visible first line.
    auto* subject = new KitLabel(row.kopf.betreff.isEmpty() ? QStringLiteral("(no subject)") : row.kopf.betreff);
    subject->points(13).maxLines(1);
    auto* details = new KitLabel(MailSortText::details(row, withDay));
    details->points(11).tone(KitLabel::Tone::secondary).maxLines(1);
    column->addWidget(subject);
    column->addWidget(details);
    return holder;
}

// The layout is installed on holder, which then owns it; widgets added to it become children of
// holder.
QVBoxLayout* columnIn(QWidget* holder, int spacing)
{
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

} // namespace

MailSortPage::MailSortPage(WibbeltStore& store, MailStore& mail, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail)
{
    const mailForm::Frame frame = mailForm::frame(
        *this, store, QStringLiteral("Dry run. Nothing has changed."), QStringLiteral("Sort the Inbox"),
        QStringLiteral("Unread inbox mail of the last %1 days. Sorted by rules: a heuristic, look through it.")
            .arg(MailStore::planDays),
        [this] { refresh(); });
    // Both pointers must be set before refresh(), which uses them without a check.
    m_frame = frame.page;
    m_content = frame.content;
    connect(&mail, &MailStore::planChanged, this, &MailSortPage::refresh);
    connect(&mail, &MailStore::runsChanged, this, &MailSortPage::refresh);
    refresh();
    mail.sortPlan().openPlan();
}

// Joins what content() depends on. With a plan read, nothing running, the stays folded, no
// problem, result or undo, and one unticked row r1, the key is "0|1|0|0||||0|r1-". Ticking r1
// turns the last mark to '+', a new key, so the count on the sort button and the heading's link
// can follow.
QString MailSortPage::shownKey() const
{
    const MailState& state = m_mail.state();
    QStringList parts{QString::number(state.planning),       QString::number(state.planRead),
                      QString::number(state.sorting),        QString::number(m_showStays),
                      state.sortProblem.value_or(QString()), state.sortResult ? state.sortResult->lauf : QString(),
                      state.undoing.value_or(QString()),     QString::number(undone())};
    for (auto it = state.planProblems.begin(); it != state.planProblems.end(); ++it)
        parts << it.key() + it.value();
    for (const mail::MailPlanZeile& row : state.plan)
        parts << row.id() + (state.unticked.contains(row.id()) ? u'-' : u'+');
    return parts.join(u'|');
}

bool MailSortPage::undone() const
{
    const MailState& state = m_mail.state();
    // True once the state holds an undo result for the run shown here, even one that lists
    // problems. Without a sort result the second half is not evaluated, so lauf is not read from
    // an empty optional.
    return state.sortResult && state.undoResults.contains(state.sortResult->lauf);
}

void MailSortPage::refresh()
{
    // The head line lies outside the slot, so it is set on each refresh, whatever the key.
    m_frame->setWhen(MailSortText::whenLine(m_mail.state().sortResult, undone()));
    m_content->put(shownKey(), [this] { return content(); });
}

QWidget* MailSortPage::content()
{
    const MailState& state = m_mail.state();
    auto* holder = new QWidget;
    QVBoxLayout* column = columnIn(holder, 12);
    auto* tools = new QHBoxLayout;
    tools->setSpacing(16);
    auto* again = new LinkButton(QStringLiteral("Check Again"), 13);
    // A new plan cannot be asked for from here while one is being made or a sort is running on the
    // present one.
    again->setEnabled(!state.planning && !state.sorting);
    auto* earlier = new LinkButton(QStringLiteral("Earlier Runs"), 13);
    tools->addWidget(again);
    tools->addWidget(earlier);
    tools->addStretch();
    column->addLayout(tools);
    // The QPointer turns null if the store is destroyed first; the click then does nothing.
    connect(again, &QPushButton::clicked, this, [mail = QPointer(&m_mail)] {
        if (mail)
            QCoro::Task<> planning = mail->sortPlan().makePlan();
    });
    connect(earlier, &QPushButton::clicked, this, [this] { m_store.setMainSelection(QStringLiteral("mail:runs")); });
    for (auto it = state.planProblems.begin(); it != state.planProblems.end(); ++it) {
        // The problems are keyed by konto, but the user knows the address. This word stands in
        // when no account in the settings has that konto.
        QString address = QStringLiteral("Mail");
        for (const MailSettings::Account& account : m_mail.settings().accounts)
            if (account.konto == it.key()) {
                address = account.address;
                break;
            }
        column->addWidget(mailForm::redLine(address + QStringLiteral(": ") + it.value()));
    }
    // The last result is hidden while a new plan is being made and can stand above the plan once
    // it is read.
    if (state.sortResult && !state.planning) {
        auto* result = new QWidget;
        QVBoxLayout* lines = columnIn(result, 4);
        auto* headline = new KitLabel(MailSortText::resultLine(*state.sortResult));
        headline->points(13, QFont::DemiBold);
        lines->addWidget(headline);
        if (const QString changed = MailSortText::changedLine(*state.sortResult); !changed.isEmpty())
            lines->addWidget(mailForm::caption(changed));
        for (const QString& problem : MailSortText::resultProblems(*state.sortResult))
            lines->addWidget(mailForm::redLine(problem));
        lines->addWidget(undoPart());
        column->addWidget(result);
    }
    if (state.sortProblem && !state.planning)
        column->addWidget(mailForm::redLine(*state.sortProblem));
    // While planning, the busy row takes the place of the plan. If no plan is being made and none
    // has been read, neither this nor the list appears.
    if (state.planning) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(BusyMark::ring(12));
        row->addWidget(mailForm::caption(QStringLiteral("Reading headers and looking for earlier mail of each kind…")),
                       1);
        column->addLayout(row);
    } else if (state.planRead) {
        const std::vector<mail::MailPlanZeile> moves = state.moves();
        if (moves.empty()) {
            column->addWidget(
                prose(QStringLiteral("Nothing to sort right now. Only mail with a clear sign of routine moves.")));
        } else {
            column->addWidget(confirmBar());
            // Going through alleArten fixes the order of the headings, whatever order the moves
            // come in. Within a heading the rows keep their order from moves, and a kind without
            // rows gets no heading.
            for (const mail::Art art : mail::alleArten) {
                std::vector<mail::MailPlanZeile> rows;
                std::copy_if(moves.begin(), moves.end(), std::back_inserter(rows),
                             [art](const mail::MailPlanZeile& row) { return row.art == art; });
                if (!rows.empty())
                    column->addWidget(category(art, rows));
            }
        }
        // Stands outside the test for moves, so the staying mails are listed even when there is
        // nothing to sort.
        if (!state.stays().empty())
            column->addWidget(staysSection());
    }
    column->addStretch();
    return holder;
}

// The run's own undo: its button, the undo going on, or what the undo brought back.
QWidget* MailSortPage::undoPart()
{
    // Requires a sortResult, which is dereferenced on the next line; content() calls this inside
    // its own check for one.
    const MailState& state = m_mail.state();
    const QString lauf = state.sortResult->lauf;
    auto* holder = new QWidget;
    QVBoxLayout* column = columnIn(holder, 4);
    // The undo in progress is tested before the results, so the busy row wins if the state holds
    // both for this run.
    if (state.undoing == lauf) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(BusyMark::ring(12));
        row->addWidget(mailForm::caption(QStringLiteral("Bringing the mails back to the Inbox…")), 1);
        column->addLayout(row);
    } else if (const auto result = state.undoResults.constFind(lauf); result != state.undoResults.constEnd()) {
        column->addWidget(mailForm::caption(MailRunText::confirmedLine(*result)));
        for (const QString& problem : MailRunText::problemLines(*result))
            column->addWidget(mailForm::redLine(problem));
    } else {
        auto* undo = new LinkButton(QStringLiteral("Undo This Run…"), 12);
        // Waits for any undo, also one of another run, and for a sort in progress.
        undo->setEnabled(!state.undoing && !state.sorting);
        connect(undo, &QPushButton::clicked, this, &MailSortPage::confirmUndo);
        column->addWidget(undo, 0, Qt::AlignLeft);
    }
    return holder;
}

QWidget* MailSortPage::confirmBar()
{
    const MailState& state = m_mail.state();
    const std::size_t ticked = state.ticked().size();
    // The limit itself is still allowed: exactly grenze ticked mails can be sorted, one more
    // disables the button and brings up the link and the limit line. The cast keeps the comparison
    // between unsigned values.
    const bool tooMany = ticked > std::size_t(mail::MailSorter::grenze);
    auto* holder = new QWidget;
    QVBoxLayout* column = columnIn(holder, 6);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* sort = new QPushButton(MailSortText::sortButton(ticked, state.sorting));
    sort->setDefault(true);
    // With nothing ticked there is nothing to run, and a sort in progress must not be started
    // twice from here.
    sort->setEnabled(ticked > 0 && !tooMany && !state.sorting);
    row->addWidget(sort);
    connect(sort, &QPushButton::clicked, this, &MailSortPage::confirm);
    if (tooMany) {
        auto* newest = new LinkButton(QStringLiteral("Keep the Newest %1").arg(mail::MailSorter::grenze), 12);
        // The set to untick is worked out from the moves at the time of the click, not from those
        // present when the bar was built.
        connect(newest, &QPushButton::clicked, this,
                [this] { m_mail.sortPlan().setUnticked(MailSortText::beyondTheNewest(m_mail.state().moves())); });
        row->addWidget(newest);
    }
    row->addStretch();
    column->addLayout(row);
    if (tooMany)
        column->addWidget(mailForm::caption(MailSortText::limitLine(ticked)));
    column->addWidget(mailForm::caption(QStringLiteral(
        "Each mail is marked read, gets a label under Automatisch/ and leaves the Inbox. It stays in All Mail. "
        "Nothing is deleted.")));
    return holder;
}

QWidget* MailSortPage::category(mail::Art art, const std::vector<mail::MailPlanZeile>& rows)
{
    const QSet<QString>& unticked = m_mail.state().unticked;
    auto* holder = new QWidget;
    QVBoxLayout* column = columnIn(holder, 2);
    auto* top = new QHBoxLayout;
    // Counts all rows of the kind, ticked or not; the number on the sort button counts the ticked
    // ones.
    top->addWidget(new PageHeading(mail::labelVon(art) + QStringLiteral(" · ") + QString::number(rows.size())), 1);
    // The link's text comes from the same two inputs, unticked set and rows, that its click uses,
    // so wording and effect have to be kept in step.
    auto* all = new LinkButton(MailSortText::headingAction(unticked, rows), 12);
    // The rows are copied because the caller's vector is gone by the time of a click. The unticked
    // set is read afresh then, so ticks made in the meantime count.
    connect(all, &QPushButton::clicked, this,
            [this, rows] { m_mail.sortPlan().setUnticked(MailSortText::afterHeading(m_mail.state().unticked, rows)); });
    top->addWidget(all);
    column->addLayout(top);
    for (const mail::MailPlanZeile& row : rows) {
        auto* line = new QHBoxLayout;
        auto* tick = new QCheckBox;
        tick->setObjectName(QStringLiteral("sort:") + row.id());
        // Set before toggled is connected, so building the list does not report ticks to the
        // store.
        tick->setChecked(!unticked.contains(row.id()));
        connect(tick, &QCheckBox::toggled, this,
                [this, id = row.id()](bool on) { m_mail.sortPlan().setTicked(id, on); });
        line->addWidget(tick, 0, Qt::AlignTop);
        line->addWidget(rowText(row, true), 1);
        column->addLayout(line);
    }
    return holder;
}

QWidget* MailSortPage::staysSection()
{
    const std::vector<mail::MailPlanZeile> stays = m_mail.state().stays();
    auto* holder = new QWidget;
    QVBoxLayout* column = columnIn(holder, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(new PageHeading(QStringLiteral("Stays in the Inbox · ") + QString::number(stays.size())), 1);
    auto* toggle = new LinkButton(m_showStays ? QStringLiteral("Hide") : QStringLiteral("Show"), 12);
    connect(toggle, &QPushButton::clicked, this, [this] {
        // The flag belongs to the page, so no store signal announces its change; refresh() has to
        // be called here. The flag is part of shownKey(), which gives the new key.
        m_showStays = !m_showStays;
        refresh();
    });
    top->addWidget(toggle);
    column->addLayout(top);
    column->addWidget(mailForm::caption(QStringLiteral(
        "People, customers and threads with you stay, and so does anything without a clear sign of routine.")));
    // Folded, the section still shows its heading, count and explanation. These rows carry no tick
    // box, so a staying mail cannot be added to the sort from here.
    if (m_showStays)
        for (const mail::MailPlanZeile& row : stays)
            column->addWidget(rowText(row, false));
    return holder;
}

void MailSortPage::confirm()
{
    // The count serves the wording of the question; runSort() is given no list of mails.
    const std::size_t ticked = m_mail.state().ticked().size();
    Confirmation::Question question{
        MailSortText::question(ticked),
        QStringLiteral("This changes your mailbox at Google: each mail is marked read, gets a label under "
                       "Automatisch/ and leaves the Inbox. Nothing is deleted. It can be undone with Undo."),
        QStringLiteral("Sort")};
    Confirmation::askThen(*this, question, [mail = QPointer(&m_mail)] {
        if (mail)
            QCoro::Task<> sorting = mail->sortPlan().runSort();
    });
}

void MailSortPage::confirmUndo()
{
    const auto& result = m_mail.state().sortResult;
    // The result may have gone between drawing the button and the click; then there is no run to
    // ask about.
    if (!result)
        return;
    const Confirmation::Question question{MailRunText::undoQuestion(result->bestaetigt), MailRunText::undoDetail(),
                                          QStringLiteral("Undo")};
    // result refers into the store's state, which can change while the question is open, so the
    // run's id is copied into the handler.
    Confirmation::askThen(*this, question, [mail = QPointer(&m_mail), lauf = result->lauf] {
        if (mail)
            QCoro::Task<> undoing = mail->sortPlan().undo(lauf);
    });
}

} // namespace tavrin

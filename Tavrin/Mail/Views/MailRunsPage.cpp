/*
 * Shows the logged sort runs and the done and delete clicks, and offers to take them back. The
 * constructor builds the frame, draws once from the state MailStore already holds, then loads the
 * runs and after them the actions. Both change signals lead to refresh(), which hands the slot a
 * key made from the shown state and a builder that lays out the rows. An undo goes to the store
 * and edits no row in place; the new look comes with a later refresh.
 */
#include "Tavrin/Mail/Views/MailRunsPage.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Mail/MailRunText.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailFormParts.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The label comes back without a parent; the layout it is added to gives it one.
KitLabel* small(const QString& text, double points, KitLabel::Tone tone)
{
    auto* label = new KitLabel(text);
    label->points(points).tone(tone).wrapping();
    return label;
}

} // namespace

MailRunsPage::MailRunsPage(WibbeltStore& store, MailStore& mail, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail)
{
    const mailForm::Frame frame = mailForm::frame(
        *this, store, QStringLiteral("Survives a restart"), QStringLiteral("Sorting Runs"),
        QStringLiteral("The log on this computer holds run, time, account, id and label, nothing from the mail."),
        [this] { refresh(); });
    // Must be set before the first refresh(), which dereferences it. The callback handed to the
    // frame above uses it too.
    m_content = frame.content;
    connect(&mail, &MailStore::runsChanged, this, &MailRunsPage::refresh);
    connect(&mail, &MailStore::actionsChanged, this, &MailRunsPage::refresh);
    refresh();
    // The store pointer is a parameter, not a capture: a coroutine copies its parameters into its
    // own frame, while captures would die with the temporary lambda. QCoro starts the body at the
    // call and lets it run on after the task handle is gone.
    QCoro::Task<> loading = [](QPointer<MailStore> slice) -> QCoro::Task<> {
        co_await slice->sortPlan().loadRuns();
        // The store may have been destroyed while loadRuns() was suspended; the QPointer is then
        // null and the actions are not loaded.
        if (slice)
            co_await slice->actions().loadActions();
    }(QPointer(&mail));
}

// Joins what the rows depend on into one string. With nothing running, no undo results, run r1
// open and r2 taken back, it starts with "||0|r1+|r2-"; once r1 is taken back its mark turns to
// '-' and the key differs. The accounts are in it because the run and click lines are worded with
// the settings.
QString MailRunsPage::shownKey() const
{
    const MailState& state = m_mail.state();
    QStringList parts{state.undoing.value_or(QString()), state.acting.value_or(QString()),
                      QString::number(state.undoResults.size())};
    for (const mail::SortLauf& run : state.runs)
        parts << run.id + (run.zurueckgeholt ? u'-' : u'+');
    for (const mail::MailActionEntry& entry : state.actions)
        parts << entry.id + (entry.zurueck.value_or(false) ? u'-' : u'+');
    for (const MailSettings::Account& account : m_mail.settings().accounts)
        parts << account.konto + u'=' + account.address;
    return parts.join(u'|');
}

void MailRunsPage::refresh()
{
    m_content->put(shownKey(), [this] { return content(); });
}

QWidget* MailRunsPage::content()
{
    const MailState& state = m_mail.state();
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    if (state.runs.empty())
        column->addWidget(prose(QStringLiteral("No run yet.")));
    for (const mail::SortLauf& run : state.runs)
        column->addWidget(runRow(run));
    if (!state.actions.isEmpty()) {
        auto* section = new QWidget;
        auto* lines = new QVBoxLayout(section);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(8);
        lines->addWidget(new PageHeading(QStringLiteral("Done and Deleted")));
        // One click may cover several log entries; they share one row and one undo.
        for (const QList<mail::MailActionEntry>& click : MailRunText::clicks(state.actions))
            lines->addWidget(clickRow(click));
        lines->addWidget(mailForm::caption(
            QStringLiteral("Google empties the Trash after 30 days. After that a deleted mail cannot come back.")));
        column->addWidget(section);
    }
    column->addStretch();
    return holder;
}

QWidget* MailRunsPage::runRow(const mail::SortLauf& run)
{
    const MailState& state = m_mail.state();
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(3);
    auto* top = new QHBoxLayout;
    auto* heading = new KitLabel(MailRunText::heading(run));
    heading->points(13, QFont::DemiBold);
    top->addWidget(heading);
    top->addStretch();
    // The undo going on is tested first, so the run shows the ring until undoing changes, whatever
    // its own mark says.
    if (state.undoing == run.id) {
        top->addWidget(BusyMark::ring(14));
    } else if (run.zurueckgeholt) {
        top->addWidget(mailForm::caption(QStringLiteral("Undone")));
    } else {
        auto* undo = new LinkButton(QStringLiteral("Undo…"), 12);
        // One run is undone at a time: while r1 is in undoing, r1 has the ring and the link of an
        // open r2 is disabled.
        undo->setEnabled(!state.undoing);
        // Captures a copy of the run, since the reference points into the store's list, which can
        // change while the row stands.
        connect(undo, &QPushButton::clicked, this, [this, run] { confirm(run); });
        top->addWidget(undo);
    }
    column->addLayout(top);
    column->addWidget(small(MailRunText::labelsLine(run), 11, KitLabel::Tone::secondary));
    KitLabel* line = small(MailRunText::runLine(run, m_mail.settings()), 11, KitLabel::Tone::tertiary);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(line);
    const auto result = state.undoResults.constFind(run.id);
    // Independent of the mark above: a run taken back without a result in the state shows just
    // "Undone", and one with a result but no mark keeps its link above the problem lines.
    if (result != state.undoResults.constEnd()) {
        column->addWidget(mailForm::caption(MailRunText::confirmedLine(*result)));
        for (const QString& problem : MailRunText::problemLines(*result))
            column->addWidget(mailForm::redLine(problem));
    }
    return holder;
}

QWidget* MailRunsPage::clickRow(const QList<mail::MailActionEntry>& click)
{
    const MailState& state = m_mail.state();
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    KitLabel* line = small(MailRunText::clickLine(click, m_mail.settings()), 12, KitLabel::Tone::secondary);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(line, 1);
    const bool running = std::any_of(click.begin(), click.end(),
                                     [&state](const mail::MailActionEntry& entry) { return state.acting == entry.id; });
    // The link passes on just the entries still open, copied into its handler. If one of three is
    // open, that one is undone; "Undone" appears when none is left.
    const QList<mail::MailActionEntry> open = MailRunText::open(click);
    if (running) {
        row->addWidget(BusyMark::ring(14));
    } else if (!open.isEmpty()) {
        auto* undo = new LinkButton(QStringLiteral("Undo"), 12);
        connect(undo, &QPushButton::clicked, this,
                [this, open] { QCoro::Task<> undoing = m_mail.actions().undoActions(open); });
        row->addWidget(undo);
    } else {
        row->addWidget(mailForm::caption(QStringLiteral("Undone")));
    }
    return holder;
}

void MailRunsPage::confirm(const mail::SortLauf& run)
{
    Confirmation::Question question{MailRunText::undoQuestion(run.anzahl), MailRunText::undoDetail(),
                                    QStringLiteral("Undo")};
    // The question can stay open while the store or its run list changes, so the handler holds a
    // QPointer and a copy of the id.
    Confirmation::askThen(*this, question, [mail = QPointer(&m_mail), id = run.id] {
        if (mail)
            QCoro::Task<> undoing = mail->sortPlan().undo(id);
    });
}

} // namespace tavrin

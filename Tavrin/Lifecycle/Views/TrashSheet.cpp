/*
 * Drives one dialog through three views that replace each other in the same layout: a waiting
 * text, the choice with its typed confirmation, and the result. The constructor starts the checks,
 * whose answer fills m_checks; run() hands the chosen items to the store, whose answer fills
 * m_balance. Ticks, typed text and answers live in the sheet and not in the widgets, so a change
 * is written to the members first and rebuild() then makes a new view from them.
 */
#include "Tavrin/Lifecycle/Views/TrashSheet.h"

#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Lifecycle/TrashSheetModel.h"
#include "Tavrin/Lifecycle/TrashStore.h"
#include "Tavrin/Lifecycle/Views/ViewParts.h"
#include "common/PendingOperation.h"
#include "common/PlatformText.h"
#include "common/StatusText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrin {
namespace {

using lifecycleViews::styledLabel;

// The title's minimum width lines the details up as a second column, and the detail takes the
// remaining width.
QWidget* row(const QString& name, const QString& detail, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    QLabel* title = styledLabel(name, TextStyle::callout, line);
    title->setMinimumWidth(190);
    title->setWordWrap(false);
    layout->addWidget(title);
    layout->addWidget(styledLabel(detail, TextStyle::callout, line, true), 1);
    return line;
}

} // namespace

TrashSheet::TrashSheet(TrashStore& trash, std::vector<TrashItem> items, QWidget* parent)
    : QDialog(parent), m_trash(trash), m_items(std::move(items)), m_layout(new QVBoxLayout(this))
{
    setMinimumSize(600, 260);
    m_layout->setContentsMargins(20, 20, 20, 20);
    rebuild();
    // The answer can arrive after the sheet has been destroyed; the QPointer is null then and the
    // answer is dropped.
    QPointer self(this);
    m_trash.trashChecks(m_items).then([self](std::vector<TrashCheck> checks) {
        if (!self)
            return;
        self->m_checks = std::move(checks);
        self->rebuild();
    });
}

// Escape and the window's close button end up here in a QDialog, as do the Cancel buttons, so this
// one test covers every way to dismiss a running sheet.
void TrashSheet::reject()
{
    if (!m_running)
        QDialog::reject();
}

void TrashSheet::setTicked(const QUuid& id, bool ticked)
{
    if (ticked)
        m_ticked.insert(id);
    else
        m_ticked.remove(id);
    m_typed.clear(); // the typed count always refers to the current batch
    rebuild();
}

// Updates the button in place. A rebuild would replace the line edit under the user's cursor at
// each keystroke. m_move is null while a view without that button is shown.
void TrashSheet::setTyped(const QString& typed)
{
    m_typed = typed;
    if (m_move)
        m_move->setEnabled(moveEnabled());
}

// The number compared comes from the same chosen() call that choiceView() counts for its prompt,
// so both follow the ticks together. m_checks is tested first because it is dereferenced
// afterwards.
bool TrashSheet::moveEnabled() const
{
    return m_checks && !m_running
        && TrashSheetModel::confirmed(m_typed, qsizetype(TrashSheetModel::chosen(*m_checks, m_ticked).size()));
}

void TrashSheet::run()
{
    // run() is public and can be called without the button, so the condition is tested here again.
    if (!moveEnabled())
        return;
    // The operation is bound to m_running before the rebuild, so the new view already shows the
    // running state: field and buttons disabled, "Moving…" beside them.
    PendingOperation pending(*this, m_running);
    rebuild();
    // The lambda captures nothing on purpose. Parameters are kept in the coroutine's frame across
    // the suspension, while captures would vanish with the temporary lambda at the end of this
    // statement. The sheet pointer is used only after finish() has returned true.
    [](PendingOperation pending, TrashSheet* sheet, QCoro::Task<TrashBalance> trashing) -> QCoro::Task<> {
        TrashBalance balance = co_await trashing;
        if (!pending.finish())
            co_return;
        sheet->m_balance = std::move(balance);
        sheet->rebuild();
    }(std::move(pending), this, m_trash.trash(TrashSheetModel::chosen(*m_checks, m_ticked), m_ticked));
}

// Picks the view by what has been filled so far, the latest stage first: m_checks stays set after
// the run, so m_balance has to be asked before it.
void TrashSheet::rebuild()
{
    QWidget* view = nullptr;
    // The old button goes away with the old view. Only choiceView() sets the pointer again, so
    // setTyped() can't reach a stale one.
    m_move = nullptr;
    if (m_balance) {
        view = resultView();
    } else if (m_checks) {
        view = choiceView();
    } else {
        view = new QWidget(this);
        auto* layout = new QVBoxLayout(view);
        layout->addWidget(
            styledLabel(QStringLiteral("Checking %1 Projects").arg(m_items.size()), TextStyle::headline, view));
        layout->addWidget(
            styledLabel(QStringLiteral("Asking Git and GitHub what’s still open…"), TextStyle::callout, view, true));
        layout->addStretch();
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), view);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        layout->addWidget(cancel, 0, Qt::AlignRight);
    }
    // The old view may hold the very button or checkbox whose signal led here, so it is handed to
    // WidgetSwap and not deleted on the spot.
    WidgetSwap::retire(m_view);
    m_view = view;
    m_layout->addWidget(m_view);
}

// Needs m_checks to be filled. Headline, prompt and button share one count: with 3 chosen items
// they read "Move 3 Projects to the Trash", "Type 3 to confirm:" and "Move 3 to the Trash".
QWidget* TrashSheet::choiceView()
{
    const std::vector<TrashCheck>& checks = *m_checks;
    const std::vector<TrashItem> chosen = TrashSheetModel::chosen(checks, m_ticked);
    const qsizetype count = qsizetype(chosen.size());
    auto* view = new QWidget(this);
    auto* layout = new QVBoxLayout(view);
    layout->addWidget(
        styledLabel(QStringLiteral("Move %1 Projects to the Trash").arg(count), TextStyle::headline, view));
    layout->addWidget(styledLabel(
        QStringLiteral("The folders go to the Trash, their GitHub repos get archived. To undo: put the folder back and "
                       "unarchive the repo. Cloud services aren’t touched; what’s left appears under Left to Clear."),
        TextStyle::subheadline, view, true));
    layout->addWidget(styledLabel(QStringLiteral("%1 of them on GitHub").arg(TrashSheetModel::onGitHub(chosen)),
                                  TextStyle::callout, view));

    // The height limits make a long list scroll inside the sheet and leave the confirmation and
    // the buttons in view.
    auto* scroll = new QScrollArea(view);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(100);
    scroll->setMaximumHeight(280);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    for (const TrashCheck& check : TrashSheetModel::ready(checks))
        rows->addWidget(row(check.item.name, TrashSheetModel::detail(check.item), list));
    const std::vector<TrashCheck> tickable = TrashSheetModel::tickable(checks);
    if (!tickable.empty()) {
        auto* all = new QPushButton(PlatformText::onControl(TrashSheetModel::tickAllLabel(tickable, m_ticked)), list);
        all->setFlat(true);
        // The list is captured by value because the click comes after this method has returned;
        // the ticks are read at the time of the click.
        connect(all, &QPushButton::clicked, this, [this, tickable] {
            const bool everyTicked = std::all_of(tickable.begin(), tickable.end(), [this](const TrashCheck& check) {
                return m_ticked.contains(check.item.id);
            });
            // Clearing first serves both directions. With A and B tickable and only A ticked, a
            // click ticks both; the next click finds both ticked and leaves none.
            m_ticked.clear();
            if (!everyTicked)
                for (const TrashCheck& check : tickable)
                    m_ticked.insert(check.item.id);
            // The count may have changed, so it must be typed anew. The set is edited directly and
            // not through setTicked(), which would rebuild once per project.
            m_typed.clear();
            rebuild();
        });
        rows->addWidget(all, 0, Qt::AlignLeft);
        rows->addWidget(styledLabel(
            PlatformText::shown(QStringLiteral(
                "Work only on this computer, or still open on GitHub. Tick to take it along: the folder stays in the "
                "Trash until you empty it, and the repo becomes read-only for everyone.")),
            TextStyle::caption, list, true));
        for (const TrashCheck& check : tickable) {
            auto* box = new QCheckBox(
                PlatformText::literalOnControl(check.item.name)
                    + PlatformText::onControl(QStringLiteral(" — ") + check.blocker.value_or(QString())),
                list);
            // Must come before the connect: restoring a tick emits toggled, which would call
            // setTicked() and rebuild from inside this build, again and again.
            box->setChecked(m_ticked.contains(check.item.id));
            connect(box, &QCheckBox::toggled, this, [this, id = check.item.id](bool on) { setTicked(id, on); });
            rows->addWidget(box);
        }
    }
    const std::vector<TrashCheck> staying = TrashSheetModel::staying(checks);
    if (!staying.empty()) {
        rows->addWidget(styledLabel(QStringLiteral("These stay"), TextStyle::caption, list, true));
        for (const TrashCheck& check : staying)
            rows->addWidget(row(check.item.name, PlatformText::shown(check.blocker.value_or(QString())), list));
    }
    rows->addStretch();
    scroll->setWidget(list);
    layout->addWidget(scroll);

    // With nothing chosen there is no number to type, so the field is left out. The button remains
    // and takes its state from moveEnabled().
    if (count > 0) {
        auto* confirm = new QHBoxLayout;
        confirm->addWidget(styledLabel(QStringLiteral("Type %1 to confirm:").arg(count), TextStyle::callout, view));
        // The text is passed in before the connect, so restoring it doesn't call setTyped().
        auto* typed = new QLineEdit(m_typed, view);
        typed->setFixedWidth(70);
        typed->setEnabled(!m_running);
        connect(typed, &QLineEdit::textChanged, this, &TrashSheet::setTyped);
        confirm->addWidget(typed);
        confirm->addStretch();
        layout->addLayout(confirm);
    }
    auto* buttons = new QHBoxLayout;
    if (m_running)
        buttons->addWidget(styledLabel(QStringLiteral("Moving…"), TextStyle::callout, view, true));
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), view);
    cancel->setEnabled(!m_running);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_move = new QPushButton(QStringLiteral("Move %1 to the Trash").arg(count), view);
    m_move->setEnabled(moveEnabled());
    connect(m_move, &QPushButton::clicked, this, &TrashSheet::run);
    buttons->addWidget(m_move);
    layout->addLayout(buttons);
    return view;
}

// Needs m_balance to be filled. The first line appears even for 0; the others only when their list
// has entries. Lines about projects that didn't go through also name them, so the user can look
// after each one.
QWidget* TrashSheet::resultView()
{
    const TrashBalance& balance = *m_balance;
    auto* view = new QWidget(this);
    auto* layout = new QVBoxLayout(view);
    layout->addWidget(styledLabel(QStringLiteral("Done"), TextStyle::headline, view));
    const auto line = [&](const QString& text, bool ok) {
        layout->addWidget(styledLabel(statusText::outcome(ok, text), TextStyle::callout, view));
    };
    const QString names = QStringLiteral(", ");
    line(QStringLiteral("%1 in the Trash").arg(balance.trashed.size()), true);
    if (!balance.remoteArchived.isEmpty())
        line(QStringLiteral("%1 archived on GitHub").arg(balance.remoteArchived.size()), true);
    if (!balance.remoteFailed.isEmpty())
        line(QStringLiteral("%1 NOT archived on GitHub (the folder is in the Trash): ").arg(balance.remoteFailed.size())
                 + balance.remoteFailed.join(names),
             false);
    if (!balance.failed.isEmpty())
        line(QStringLiteral("%1 not moved: ").arg(balance.failed.size()) + balance.failed.join(names), false);
    if (!balance.skipped.isEmpty())
        line(QStringLiteral("%1 changed since the list and stayed: ").arg(balance.skipped.size())
                 + balance.skipped.join(names),
             false);
    layout->addStretch();
    auto* done = new QPushButton(QStringLiteral("Done"), view);
    done->setDefault(true);
    // Closes through accept(), so a caller can tell a finished batch from a cancelled sheet by the
    // dialog's result code.
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(done, 0, Qt::AlignRight);
    return view;
}

} // namespace tavrin

/*
 * Shows the assigned tasks as rows and lets the tester move one on with its button. Each show
 * starts load(), which awaits the answer, stores it in m_assigned and lets rebuild() draw from
 * that state. A button press runs act(), which marks the row busy, sends the change and awaits
 * load() again, so a new status comes from the reloaded list and not from the click.
 */
#include "QuillonKit/Views/Overlay/QVNTaskTrackingPanel.h"

#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/KitLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

QVNTaskTrackingPanel::QVNTaskTrackingPanel(OverlayKitCalls calls, QWidget* parent)
    : QWidget(parent),
      m_calls(std::move(calls)),
      m_header(kitLook::label(kitLook::TextStyle::caption)),
      m_empty(kitLook::label(kitLook::TextStyle::body)),
      m_rows(new QVBoxLayout)
{
    setObjectName(QStringLiteral("qvn_task_tracking"));
    auto* layout = new QVBoxLayout(this);
    m_header->setObjectName(QStringLiteral("qvn_tasks_header"));
    kitLook::setSecondary(m_header);
    layout->addWidget(m_header);
    layout->addLayout(m_rows);
    m_empty->setObjectName(QStringLiteral("qvn_tasks_empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    kitLook::setSecondary(m_empty);
    m_empty->setText(QVNL10n::text(u"No tasks assigned", u"Keine Aufgaben zugewiesen"));
    layout->addWidget(m_empty);
    layout->addStretch();
    // Neither a list nor m_loaded is set yet, so this first pass hides both the header and the
    // empty text; "no tasks" is not claimed before an answer.
    rebuild();
}

// Lower-cases everything first, so "NOT started" gives "Not Started". An underscore does not begin
// a word: "in_progress" becomes "In_progress".
QString QVNTaskTrackingPanel::capitalized(const QString& status)
{
    QString out = status.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        if (wordStart && !c.isSpace())
            c = c.toUpper();
        wordStart = c.isSpace();
    }
    return out;
}

void QVNTaskTrackingPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

QCoro::Task<> QVNTaskTrackingPanel::load()
{
    // The panel can be destroyed while the coroutine waits; the guarded pointer is null then, and
    // no member may be used after the wait before testing it.
    QPointer<QVNTaskTrackingPanel> self(this);
    if (!m_calls.hasKit()) {
        m_loaded = true;
        rebuild();
        co_return;
    }
    std::optional<AssignedTasks> fetched;
    try {
        auto fetching = m_calls.assignedTasks();
        fetched = co_await fetching;
    } catch (const std::exception&) {
        // A failed load shows as no tasks; the tester sees the empty text.
    }
    if (!self)
        co_return;
    m_assigned = std::move(fetched);
    m_loaded = true;
    rebuild();
}

QCoro::Task<> QVNTaskTrackingPanel::act(QString assignmentId, bool complete)
{
    QPointer<QVNTaskTrackingPanel> self(this);
    m_busyId = assignmentId;
    rebuild();
    if (m_calls.hasKit()) {
        try {
            auto sending = complete ? m_calls.completeTask(assignmentId) : m_calls.startTask(assignmentId);
            co_await sending;
        } catch (const std::exception&) {
            // Not reported: the reload shows the unchanged status and the button again.
        }
    }
    if (!self)
        co_return;
    // The busy id is cleared after the reload, not before: load() rebuilds the rows too, and the
    // pressed button would be enabled again before the new status is in.
    auto loading = load();
    co_await loading;
    if (!self)
        co_return;
    m_busyId.reset();
    rebuild();
}

// Gives a button for the two statuses that can be moved on; any other status gets nullptr and its
// row has no button.
QWidget* QVNTaskTrackingPanel::taskButton(const AssignedTask& task)
{
    const bool start = task.status == u"assigned"_qs;
    if (!start && task.status != u"in_progress"_qs)
        return nullptr;
    auto* button = new QPushButton(start ? QVNL10n::text(u"Start", u"Starten") : QVNL10n::text(u"Done", u"Erledigt"));
    button->setObjectName(u"qvn_task_button_"_qs + task.assignmentId);
    QFont caption = button->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    button->setFont(caption);
    if (!start)
        kitLook::setProminent(button);
    button->setEnabled(m_busyId != task.assignmentId);
    const QString id = task.assignmentId;
    // An assigned task passes complete as false and so calls startTask; one in progress passes
    // true and calls completeTask.
    connect(button, &QPushButton::clicked, this, [this, id, start] { act(id, !start); });
    return button;
}

void QVNTaskTrackingPanel::rebuild()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (item->layout()) {
            while (QLayoutItem* inner = item->layout()->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item->widget();
        delete item;
    }
    m_header->setVisible(m_assigned.has_value());
    if (m_assigned) {
        m_header->setText(tr("%1 of %2 done").arg(m_assigned->completed).arg(m_assigned->total));
        for (const AssignedTask& task : m_assigned->tasks) {
            auto* row = new QHBoxLayout;
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* name = kitLook::label(kitLook::TextStyle::body);
            name->setText(task.name);
            auto* status = kitLook::label(kitLook::TextStyle::caption);
            status->setObjectName(u"qvn_task_status_"_qs + task.assignmentId);
            status->setText(capitalized(task.status));
            kitLook::setSecondary(status);
            texts->addWidget(name);
            texts->addWidget(status);
            // The clearing loop above looks one layout deep, so the two labels sit in a widget:
            // deleting the holder deletes them too, while labels in a bare nested layout would be
            // left behind.
            auto* holder = new QWidget;
            holder->setLayout(texts);
            row->addWidget(holder);
            row->addStretch();
            if (QWidget* button = taskButton(task))
                row->addWidget(button);
            m_rows->addLayout(row);
        }
    }
    m_empty->setVisible(m_loaded && (!m_assigned || m_assigned->tasks.empty()));
    kitLook::fitWindow(this);
    Q_EMIT changed();
}

} // namespace tavrin::quillon

/*
 * Gathers the facts about a project, shows them in a window-modal dialog and passes the user's
 * choice on to the lifecycle. The dialog deletes nothing itself: confirm hands over a plan built
 * from the run and the checkboxes, and clearUpFirst hands over the traces instead. Both work from
 * the facts gathered before the dialog opened, and both close it. Cancel closes it without a
 * request.
 */
#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"

#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/Views/ViewParts.h"
#include "common/PlatformText.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {
namespace {

QCoro::Task<> askDelete(WibbeltStore& store, QUuid id, QPointer<QWidget> parent, bool forkCheck)
{
    std::optional<DeleteRun> run = co_await DeleteRun::gather(store, id, forkCheck);
    // The parent may have been destroyed during the wait, which the QPointer shows as null.
    if (!run || !parent)
        co_return;
    auto* dialog = new DeleteProjectDialog(store.slice<LifecycleStore>(), std::move(*run), parent);
    // open() returns at once and nobody keeps the pointer, so the dialog has to free itself when
    // it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

} // namespace

void DeleteProjectDialog::ask(WibbeltStore& store, QUuid id, QWidget* parent, bool forkCheck)
{
    askDelete(store, id, parent, forkCheck); // runs on by itself
}

DeleteProjectDialog::DeleteProjectDialog(LifecycleRequests& lifecycle, DeleteRun run, QWidget* parent)
    : QDialog(parent), m_lifecycle(lifecycle), m_run(std::move(run))
{
    // Refers to the member, because the run parameter has already been moved from.
    const DeleteWarning& warning = m_run.warning;
    QGuiApplication::clipboard()->setText(m_run.name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(lifecycleViews::styledLabel(PlatformText::shown(warning.message), TextStyle::headline, this));
    // One label per line, set close as one text: each line reads on its own (screen readers,
    // the automation bridge's topology) whatever its length.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    for (const QString& line : warning.lines)
        lines->addWidget(lifecycleViews::styledLabel(PlatformText::shown(line), TextStyle::callout, this));
    layout->addLayout(lines);
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(QStringLiteral("Project name to confirm"));
    m_name->setFixedWidth(280);
    layout->addWidget(m_name);
    // Each box exists only when its question applies; otherwise its pointer stays null. Volumes
    // start unticked, so their data goes only on an explicit choice, while the fork box starts
    // ticked.
    if (!warning.volumes.isEmpty()) {
        m_volumesBox = new QCheckBox(QStringLiteral("Also delete Docker volumes (data, no Trash)"), this);
        layout->addWidget(m_volumesBox);
    }
    if (warning.forkCheckbox) {
        m_forkBox = new QCheckBox(PlatformText::literalOnControl(*warning.forkCheckbox), this);
        m_forkBox->setChecked(true);
        layout->addWidget(m_forkBox);
    }
    // buttonRow sets m_delete, which the handler connected next dereferences, so the row must be
    // built before the name can change.
    layout->addWidget(buttonRow());
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& typed) { m_delete->setEnabled(DeleteWarning::nameConfirmed(typed, m_run.name)); });
    m_name->setFocus();
}

QWidget* DeleteProjectDialog::buttonRow()
{
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 8, 0, 0);
    if (m_run.warning.clearUpFirst) {
        m_clearUp = new QPushButton(QStringLiteral("Clear Up First"), row);
        m_clearUp->setToolTip(QStringLiteral("Keep the project and clear up what it holds outside its folder"));
        // A push button in a dialog is auto-default unless told otherwise and would take over
        // Return while it has the focus.
        m_clearUp->setAutoDefault(false);
        connect(m_clearUp, &QPushButton::clicked, this, &DeleteProjectDialog::clearUpFirst);
        buttons->addWidget(m_clearUp);
    }
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), row);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_delete = new QPushButton(PlatformText::literalOnControl(m_run.warning.deleteButton), row);
    m_delete->setEnabled(false);
    // Return in the name field answers the delete button, which stays off until the name is
    // typed, never another button that happens to come first.
    m_delete->setDefault(true);
    connect(m_delete, &QPushButton::clicked, this, &DeleteProjectDialog::confirm);
    buttons->addWidget(m_delete);
    return row;
}

void DeleteProjectDialog::confirm()
{
    // A stale button state never deletes: the typed name is checked once more.
    if (!DeleteWarning::nameConfirmed(m_name->text(), m_run.name))
        return;
    // A box that was never created counts as a no, so without a volumes box the plan is asked for
    // with volumes off.
    m_lifecycle.deleteProject(
        m_run.plan(m_forkBox && m_forkBox->isChecked(), m_volumesBox && m_volumesBox->isChecked()));
    accept();
}

void DeleteProjectDialog::clearUpFirst()
{
    // The last argument only says whether the run found fork facts; the facts themselves are not
    // passed on.
    m_lifecycle.cleanUpFirst(m_run.id, m_run.traces, m_run.fork.has_value());
    accept();
}

} // namespace tavrin

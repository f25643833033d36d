#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"

#include "Tavrin/DesignKit/PlatformText.h"
#include "Tavrin/Lifecycle/DeleteRun.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/Views/ViewParts.h"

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

QCoro::Task<> askDelete(WibbeltStore& store, QUuid id, QPointer<QWidget> parent)
{
    std::optional<DeleteRun> run = co_await DeleteRun::gather(store, id);
    if (!run || !parent)
        co_return;
    auto* dialog = new DeleteProjectDialog(store.slice<LifecycleStore>(), run->id, run->name, std::move(run->warning),
                                           std::move(run->fork), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

} // namespace

void DeleteProjectDialog::ask(WibbeltStore& store, QUuid id, QWidget* parent)
{
    askDelete(store, id, parent); // runs on by itself
}

DeleteProjectDialog::DeleteProjectDialog(LifecycleStore& lifecycle, QUuid id, QString name, DeleteWarning warning,
                                         std::optional<OwnFork> fork, QWidget* parent)
    : QDialog(parent), m_lifecycle(lifecycle), m_id(id), m_projectName(std::move(name)), m_fork(std::move(fork))
{
    QGuiApplication::clipboard()->setText(m_projectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(lifecycleViews::styledLabel(PlatformText::shown(warning.message), TextStyle::headline, this));
    layout->addWidget(lifecycleViews::styledLabel(PlatformText::shown(warning.lines.join(QLatin1Char('\n'))),
                                                  TextStyle::callout, this));
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(QStringLiteral("Project name to confirm"));
    m_name->setFixedWidth(280);
    layout->addWidget(m_name);
    if (warning.forkCheckbox) {
        m_forkBox = new QCheckBox(PlatformText::literalOnControl(*warning.forkCheckbox), this);
        m_forkBox->setChecked(true);
        layout->addWidget(m_forkBox);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_delete = new QPushButton(PlatformText::literalOnControl(warning.deleteButton), this);
    m_delete->setEnabled(false);
    buttons->addWidget(m_delete);
    layout->addLayout(buttons);
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& typed) { m_delete->setEnabled(DeleteWarning::nameConfirmed(typed, m_projectName)); });
    connect(m_delete, &QPushButton::clicked, this, &DeleteProjectDialog::confirm);
    m_name->setFocus();
}

void DeleteProjectDialog::confirm()
{
    // A stale button state never deletes: the typed name is checked once more.
    if (!DeleteWarning::nameConfirmed(m_name->text(), m_projectName))
        return;
    const bool withFork = m_forkBox && m_forkBox->isChecked();
    m_lifecycle.deleteProject(m_id, withFork ? m_fork : std::nullopt, m_fork.has_value());
    accept();
}

} // namespace tavrin

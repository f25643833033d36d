#include "Tavrin/Projects/Views/RemoteDeleteDialog.h"

#include "Tavrin/Lifecycle/LifecycleRequests.h"
#include "Tavrin/Lifecycle/Views/ViewParts.h"
#include "Tavrin/Projects/RemoteRepoTexts.h"
#include "common/PlatformText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

RemoteDeleteDialog::RemoteDeleteDialog(LifecycleRequests& lifecycle, GitHubRepo repo, QWidget* parent)
    : QDialog(parent), m_lifecycle(lifecycle), m_repo(std::move(repo))
{
    setWindowTitle(QStringLiteral("Delete Repository"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(lifecycleViews::styledLabel(PlatformText::shown(RemoteRepoTexts::deleteTitle(m_repo)),
                                                  TextStyle::headline, this));
    auto* message = lifecycleViews::styledLabel(PlatformText::shown(RemoteRepoTexts::deleteMessage()),
                                                TextStyle::callout, this);
    message->setWordWrap(true);
    layout->addWidget(message);
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(RemoteRepoTexts::deletePlaceholder());
    m_name->setAccessibleName(RemoteRepoTexts::deletePlaceholder());
    m_name->setMinimumWidth(280);
    layout->addWidget(m_name);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_delete = new QPushButton(QStringLiteral("Delete Permanently"), this);
    m_delete->setEnabled(false);
    // Return in the name field answers the delete button, which stays off until the name is
    // typed; Escape cancels. Never Cancel by default, which a typed name and Return would hit.
    m_delete->setDefault(true);
    buttons->addWidget(m_delete);
    layout->addLayout(buttons);
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& typed) { m_delete->setEnabled(RemoteRepoTexts::deleteConfirmed(typed, m_repo)); });
    connect(m_delete, &QPushButton::clicked, this, &RemoteDeleteDialog::confirm);
    m_name->setFocus();
}

void RemoteDeleteDialog::confirm()
{
    // A stale button state never deletes: the typed name is checked once more.
    if (RemoteRepoTexts::deleteConfirmed(m_name->text(), m_repo))
        m_lifecycle.deleteRemote(m_repo.slug); // reports on the status line
    accept();
}

} // namespace tavrin

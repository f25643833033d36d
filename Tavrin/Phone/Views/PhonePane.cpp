#include "Tavrin/Phone/Views/PhonePane.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Phone/PhoneSettings.h"
#include "Tavrin/Phone/PhoneStore.h"
#include "common/StatusText.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

PhonePane::PhonePane(PhoneStore& phone, QWidget* parent)
    : QWidget(parent),
      m_phone(phone),
      m_address(new QLineEdit),
      m_user(new QLineEdit),
      m_password(new QLineEdit),
      m_connect(new QPushButton(QStringLiteral("Connect"))),
      m_state(paneParts::note(QString())),
      m_notTaken(paneParts::note(QString()))
{
    // The folder address, the account and Connect decide where the phone's callouts and the
    // password go: the whole pane.
    liveReachArea::address(this);
    auto* pane = new QVBoxLayout(this);
    pane->addWidget(paneParts::title(phoneSettings::section()));
    pane->addWidget(paneParts::note(QStringLiteral(
        "The phone leaves its callouts in a WebDAV folder (a Nextcloud folder, say); this computer takes "
        "those meant for it. Only https addresses are used.")));
    m_address->setPlaceholderText(QStringLiteral("https://cloud.example.org/remote.php/dav/files/you/Zurufe/"));
    m_password->setEchoMode(QLineEdit::Password);
    liveReachArea::secret(m_password);
    m_address->setMinimumWidth(360); // an address holds the whole path of the folder
    pane->addLayout(paneParts::labelled(QStringLiteral("Folder"), m_address));
    pane->addLayout(paneParts::labelled(QStringLiteral("User"), m_user));
    pane->addLayout(paneParts::labelled(QStringLiteral("Password"), m_password));
    pane->addWidget(m_connect, 0, Qt::AlignLeft);
    pane->addWidget(m_state);
    pane->addWidget(m_notTaken);
    pane->addStretch(1);
    connect(m_connect, &QPushButton::clicked, this, &PhonePane::connectAccount);
    connect(&m_phone, &PhoneStore::passEnded, this, &PhonePane::showState);
    showState();
}

void PhonePane::showState()
{
    // The stored folder and user, once known, fill fields the user has not typed into.
    if (const std::optional<PhoneAccount>& account = m_phone.account()) {
        if (m_address->text().isEmpty())
            m_address->setText(account->address.toString());
        if (m_user->text().isEmpty())
            m_user->setText(account->user);
    }
    if (!m_phone.available())
        m_state->setText(QStringLiteral("Not connected."));
    else if (m_phone.zurufCloudError())
        m_state->setText(statusText::failure(*m_phone.zurufCloudError()));
    else
        m_state->setText(m_phone.passes() > 0 ? QStringLiteral("Connected.") : QStringLiteral("Connecting…"));
    const std::optional<QString> notTaken = m_phone.available() ? ZurufCloudSync::notTakenText(m_phone.notTaken())
                                                                : std::nullopt;
    m_notTaken->setText(notTaken ? statusText::failure(*notTaken) : QString());
    m_notTaken->setVisible(bool(notTaken));
}

void PhonePane::connectAccount()
{
    m_connect->setEnabled(false);
    // The coroutine takes what it needs as parameters, which its frame keeps: a capturing
    // lambda's captures would die with the lambda when this function returns.
    auto keep = [](QPointer<PhonePane> self, PhoneStore* phone, QString address, QString user,
                   QString password) -> QCoro::Task<> {
        const std::optional<QString> refused = co_await phone->saveAccount(address, user, password);
        if (!self)
            co_return;
        self->m_connect->setEnabled(true);
        if (refused)
            self->m_state->setText(statusText::failure(*refused));
        else
            self->showState();
    };
    keep(QPointer(this), &m_phone, m_address->text(), m_user->text(), m_password->text());
}

} // namespace tavrin

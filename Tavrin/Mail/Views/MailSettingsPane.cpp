/*
 * Draws the mail switch, a block per account and the add form from the mail settings, and sends
 * each change to the MailStore. A switch does not redraw the pane itself: when the store reports a
 * config change, storeChanged() calls showAccounts(), which rebuilds the account blocks if their
 * key differs. The form sits outside those blocks, so typed text survives a rebuild. Adding runs
 * as a coroutine: m_adding decides the button's text and state in updateAddButton(), and the
 * awaited result either shows a problem or empties the fields.
 */
#include "Tavrin/Mail/Views/MailSettingsPane.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Mail/MailSettingsText.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/MainWindow/SettingsSection.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PendingOperation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavrin {

namespace {

const QString appPasswordPage = QStringLiteral("https://myaccount.google.com/apppasswords");

QCheckBox* accountSwitch(QVBoxLayout& column, const QString& label, bool on, std::function<void(bool)> change)
{
    auto* box = new QCheckBox(label);
    liveReachArea::consent(box); // each grants access to the account's mail
    // The stored value is shown before toggled is connected, so filling in the box cannot call
    // change and write the setting back.
    paneParts::show(*box, on);
    // The box is its own context object, so the connection ends with the box when its block is
    // cleared away.
    QObject::connect(box, &QCheckBox::toggled, box, std::move(change));
    column.addLayout(paneParts::wrappingSwitch(box));
    return box;
}

// Describes what the account blocks show. With mail on and one account k at address a that allows
// actions and agents but not AI, the key is "on;k|a|101". A change to any of the three flags
// therefore gives a new key.
QString accountsKey(const MailSettings& settings)
{
    QStringList parts{settings.enabled ? QStringLiteral("on") : QStringLiteral("off")};
    for (const MailSettings::Account& account : settings.accounts)
        parts << account.konto + QLatin1Char('|') + account.address + QLatin1Char('|')
                + QString::number(account.actionsAllowed) + QString::number(account.aiAllowed)
                + QString::number(account.agentsAllowed);
    return parts.join(QLatin1Char(';'));
}

} // namespace

// Needs no pane: the summary is worked out from the config handed to the function, which captures
// nothing.
SettingsSection MailSettingsPane::section()
{
    return {QStringLiteral("Mail"), 80, QStringLiteral("Mail"), QStringLiteral("envelope"),
            [](const WibbeltConfig& config) { return MailSettingsText::summary(MailSettings::of(config)); }};
}

MailSettingsPane::MailSettingsPane(WibbeltStore& store, MailStore& mail, const SettingsSection& heading,
                                   QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail)
{
    auto* pane = new QVBoxLayout(this);
    pane->setSpacing(16);
    pane->addWidget(paneParts::title(heading));
    QVBoxLayout* feature = paneParts::group(*pane, 4);
    m_enabled = new QCheckBox(QStringLiteral("Mail On"));
    liveReachArea::consent(m_enabled); // reads the accounts' mail
    // Set before the connection below, so the initial state does not reach setMailEnabled().
    paneParts::show(*m_enabled, mail.settings().enabled);
    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) { m_mail.setMailEnabled(on); });
    feature->addLayout(paneParts::wrappingSwitch(m_enabled));
    feature->addWidget(paneParts::note(QStringLiteral(
        "Reads the headers of your Gmail accounts when you open the list. No counter, no notification. It can save "
        "drafts and sort on your confirmation. It has no way to send or delete.")));
    m_accounts = paneParts::group(*pane, 16);
    m_form = addForm();
    pane->addWidget(m_form);
    pane->addStretch(1);
    connect(&store, &WibbeltStore::changed, this, &MailSettingsPane::storeChanged);
    // Comes last because showAccounts() dereferences m_enabled, m_accounts and m_form, which are
    // all created above.
    showAccounts();
}

void MailSettingsPane::storeChanged(StoreAspects aspects)
{
    // Other aspects of the store do not touch the mail settings shown here, so they cause no work.
    if (aspects.testFlag(StoreAspect::Config))
        showAccounts();
}

void MailSettingsPane::showAccounts()
{
    const MailSettings& settings = m_mail.settings();
    // The switch and the form follow the settings on every call, ahead of the key check that may
    // end it early.
    paneParts::show(*m_enabled, settings.enabled);
    m_form->setVisible(settings.enabled);
    const QString key = accountsKey(settings);
    // An equal key leaves the existing blocks standing. The first call cannot stop here, because
    // m_shownAccounts starts empty while a key begins with "on" or "off".
    if (key == m_shownAccounts)
        return;
    m_shownAccounts = key;
    // The old blocks go before the check for mail being off, so switching mail off leaves no
    // account on the pane. Switching it on again changes the key from "off…" to "on…" and builds
    // them anew.
    WidgetSwap::clear(*m_accounts);
    if (!settings.enabled)
        return;
    for (const MailSettings::Account& account : settings.accounts)
        m_accounts->addWidget(accountBlock(account.konto));
}

// Expects a konto the store knows, as the account found is read directly. showAccounts() meets
// this by passing ids from the settings it is walking through.
QWidget* MailSettingsPane::accountBlock(const QString& konto)
{
    const auto found = m_mail.account(konto);
    auto* block = new QWidget;
    // The konto in the name tells the blocks of several accounts apart.
    block->setObjectName(QStringLiteral("mailAccount:") + konto);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* address = new KitLabel(found->address);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(address);
    top->addStretch(1);
    auto* remove = new LinkButton(QStringLiteral("Remove…"), 12);
    // The id and address are copied into the handler, so the question is worded without looking
    // the account up again.
    connect(remove, &QPushButton::clicked, this,
            [this, konto, address = found->address] { askRemove(konto, address); });
    top->addWidget(remove);
    column->addLayout(top);
    column->addWidget(paneParts::note(
        QStringLiteral("Remove deletes the app password from the keyring and this account’s saved headers on this "
                       "computer. Your mail at Google stays as it is.")));
    // The three switches below share one pattern: each hands its new value and the konto to its
    // own operation of the store, so one account's consent does not change another's.
    accountSwitch(*column, QStringLiteral("Done, Delete and Save"), found->actionsAllowed,
                  [this, konto](bool on) { m_mail.setMailActions(on, konto); });
    column->addWidget(paneParts::note(QStringLiteral(
        "Done and Delete change this mail at Google, one click at a time with Undo; Delete means Gmail’s Trash. Save "
        "writes one note to your Merkwarte. Off leaves this account read-only here.")));
    accountSwitch(*column, QStringLiteral("AI"), found->aiAllowed,
                  [this, konto](bool on) { m_mail.setMailAI(on, konto); });
    column->addWidget(paneParts::note(
        QStringLiteral("“Draft a Reply”, “Verify” and “Suggest Key Points” may send one mail’s text to ")
        + m_mail.aids().mailAIProviderName()
        + QStringLiteral(", after showing you what goes. Attachments and mails with login data never go.")));
    accountSwitch(*column, QStringLiteral("Agents May Read Headers"), found->agentsAllowed,
                  [this, konto](bool on) { m_mail.setMailAgents(on, konto); });
    column->addWidget(paneParts::note(QStringLiteral(
        "Your Claude Code and Codex sessions can read the headers saved when you last opened the Mail list (sender, "
        "subject, date, id) through Tavrin’s MCP tool. Never the text, never the password.")));
    column->addWidget(paneParts::divider());
    return block;
}

// Builds the form and fills the member pointers that updateAddButton() and add() work with. The
// form is returned without a parent; the pane's layout takes it in.
QWidget* MailSettingsPane::addForm()
{
    auto* form = new QWidget;
    form->setMaximumWidth(420);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(paneParts::headline(QStringLiteral("Add a Gmail Account")));
    column->addWidget(paneParts::note(QStringLiteral(
        "Needs an app password: Google gives full access with one, so Tavrin limits itself in its own code. It stays "
        "in your keyring, never in a file.")));
    auto* link = new LinkButton(QStringLiteral("Create an App Password at Google"), 12);
    connect(link, &QPushButton::clicked, this, [this] { m_store.desktop().openAddress(QUrl(appPasswordPage)); });
    column->addWidget(link);
    m_address = new QLineEdit;
    m_address->setObjectName(QStringLiteral("mailAddress"));
    m_address->setPlaceholderText(QStringLiteral("Address"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("mailName"));
    m_name->setPlaceholderText(QStringLiteral("Your Name in Drafts (optional)"));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("mailPassword"));
    m_password->setPlaceholderText(QStringLiteral("App Password"));
    m_password->setEchoMode(QLineEdit::Password);
    liveReachArea::secret(m_password);
    // updateAddButton() also uses m_addButton, which is created further down. No text may be put
    // into these fields before that, since textChanged would call it with a null button.
    for (QLineEdit* field : {m_address, m_name, m_password}) {
        column->addWidget(field);
        connect(field, &QLineEdit::textChanged, this, &MailSettingsPane::updateAddButton);
    }
    m_problem = paneParts::note(QString());
    m_problem->setStyleSheet(QStringLiteral("color: %1").arg(Color::systemRed().name()));
    m_problem->hide();
    column->addWidget(m_problem);
    m_addButton = new QPushButton(QStringLiteral("Add Account"));
    // A QCoro task starts at the call and runs on when its handle goes out of scope, so the
    // handler need not keep it.
    connect(m_addButton, &QPushButton::clicked, this, [this] { QCoro::Task<> adding = add(); });
    auto* row = new QHBoxLayout;
    row->addWidget(m_addButton);
    row->addStretch(1);
    column->addLayout(row);
    // Gives the button its first state: with address and password still empty it starts disabled.
    updateAddButton();
    return form;
}

void MailSettingsPane::updateAddButton()
{
    m_addButton->setText(m_adding ? QStringLiteral("Checking the Login…") : QStringLiteral("Add Account"));
    // The name is optional and not tested. An address without a password leaves the button
    // disabled, and so does a check that is still going on, which stops a second add from the
    // button.
    m_addButton->setEnabled(!m_adding && !m_address->text().isEmpty() && !m_password->text().isEmpty());
}

QCoro::Task<> MailSettingsPane::add()
{
    // Comes before updateAddButton(), which reads the same m_adding to choose the button's text
    // and state.
    PendingOperation pending(*this, m_adding);
    // Takes away the message of an earlier attempt, so it does not stand beside the new check.
    m_problem->hide();
    updateAddButton();
    MailStore& mail = m_mail;
    // The three texts are read here, before the wait, so edits made during the check do not change
    // what is being tested.
    QCoro::Task<std::optional<QString>> adding = mail.addMailAccount(m_address->text(), m_name->text(),
                                                                     m_password->text());
    const std::optional<QString> problem = co_await adding;
    // When finish() returns false the coroutine ends without touching the pane's members again.
    if (!pending.finish())
        co_return;
    // A value is the text of the problem, and an empty optional means the account was added. After
    // a problem the fields keep their text, so the user can correct it and try again.
    if (problem) {
        m_problem->setText(*problem);
        m_problem->show();
    } else {
        m_address->clear();
        m_name->clear();
        m_password->clear();
    }
    // Needed on both paths: after a problem no field changes, so no textChanged would bring the
    // button back from "Checking the Login…".
    updateAddButton();
}

void MailSettingsPane::askRemove(const QString& konto, const QString& address)
{
    Confirmation::Question question;
    question.title = QStringLiteral("Remove ") + address + QStringLiteral("?");
    question.message = QStringLiteral("This deletes its app password from the keyring and its saved headers on this "
                                      "computer. Your mail at Google stays "
                                      "as it is. Runs in the log can no longer be undone from here.");
    question.confirm = QStringLiteral("Remove");
    question.destructive = true;
    MailStore& mail = m_mail;
    Confirmation::askThen(*this, question, [&mail, konto] { QCoro::Task<> removing = mail.removeMailAccount(konto); });
}

} // namespace tavrin

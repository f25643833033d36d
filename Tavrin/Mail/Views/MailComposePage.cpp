/*
 * Edits one plain-text mail and saves it to an account's Gmail Drafts, as a new mail or as a
 * reply, depending on whether m_reply holds a value. The constructor builds the widgets and starts
 * open(), which picks the account and, for a reply, brings back kept words and reads recipient and
 * subject. Handlers and coroutines change members such as m_konto, m_saved and m_problem, and
 * refresh() turns these into what is shown. The destructor hands the words of an unsaved reply to
 * the store, where open() finds them under the same replyKey().
 */
#include "Tavrin/Mail/Views/MailComposePage.h"

#include "MailKit/MailEntwurf.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailFormParts.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PendingOperation.h"
#include "common/StatusText.h"
#include "portfolio-library/HandedText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int textHeight = 260;

QWidget* labelled(const QString& label, QWidget* field)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto* name = new KitLabel(label);
    name->setFixedWidth(60);
    row->addWidget(name);
    row->addWidget(field, 1);
    return holder;
}

} // namespace

// m_mail and m_keeper name the same store: the reference serves the living page, the QPointer lets
// the destructor see whether the store still exists.
MailComposePage::MailComposePage(WibbeltStore& store, MailStore& mail, std::optional<Reply> reply, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail), m_keeper(&mail), m_reply(std::move(reply))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_from = new QComboBox;
    m_from->setObjectName(QStringLiteral("mailComposeFrom"));
    m_fromLine = new KitLabel;
    m_fromLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_fromRow = labelled(QStringLiteral("From"), m_reply ? static_cast<QWidget*>(m_fromLine) : m_from);
    column->addWidget(m_fromRow);
    // One of the two sender widgets sits in the row. The other gets the page as its parent, so
    // that it is deleted with it.
    if (m_reply)
        m_from->setParent(this); // kept for the account's key, never shown in a reply
    else
        m_fromLine->setParent(this);
    // Set after both have a parent, since showing a widget without one would open it as a window
    // of its own.
    m_from->setVisible(!m_reply);
    m_fromLine->setVisible(m_reply.has_value());
    m_to = new QLineEdit;
    m_to->setPlaceholderText(QStringLiteral("To"));
    m_to->setObjectName(QStringLiteral("mailComposeTo"));
    m_subject = new QLineEdit;
    m_subject->setPlaceholderText(QStringLiteral("Subject"));
    m_subject->setObjectName(QStringLiteral("mailComposeSubject"));
    m_to->setEnabled(!m_reply);
    m_subject->setEnabled(!m_reply);
    column->addWidget(m_to);
    column->addWidget(m_subject);
    m_warning = mailForm::problemLine();
    column->addWidget(m_warning);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("mailComposeText"));
    m_text->setMinimumHeight(textHeight);
    column->addWidget(m_text);
    m_problemLine = mailForm::problemLine();
    column->addWidget(m_problemLine);
    const mailForm::Buttons buttons = mailForm::addButtons(*column, QStringLiteral("Save to Gmail Drafts"));
    m_save = buttons.main;
    buttons.cancel->hide(); // leaving the page is the way out; an unsaved reply waits for its next opening
    m_savedNote = mailForm::caption(QStringLiteral("Saved. Not sent."));
    m_drafts = new LinkButton(QStringLiteral("Open Gmail Drafts"), 12);
    auto* savedRow = new QHBoxLayout;
    savedRow->addWidget(m_savedNote);
    savedRow->addWidget(m_drafts);
    savedRow->addStretch();
    column->addLayout(savedRow);
    column->addStretch();
    auto* frame = new DetailPage(QStringLiteral("Nothing is sent. The draft waits in Gmail, you send it there."),
                                 m_reply ? QStringLiteral("Reply") : QStringLiteral("New Draft"), std::nullopt, content,
                                 this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // Filled before the signal is connected: adding the first item makes it current, and the
    // handler would overwrite m_konto and refresh a page still being built.
    for (const MailSettings::Account& account : mail.settings().accounts)
        m_from->addItem(account.address, account.konto);
    connect(m_from, &QComboBox::currentIndexChanged, this, [this] {
        m_konto = m_from->currentData().toString();
        refresh();
    });
    // An edit after a save makes the text unsaved again: the saved note disappears, and a reply is
    // kept once more when the page closes.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        m_saved = false;
        refresh();
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!m_saving)
            QCoro::Task<> saving = save();
    });
    // The account is looked up at the click, so the current settings count. Without a match or a
    // valid link nothing opens.
    connect(m_drafts, &QPushButton::clicked, this, [this] {
        for (const MailSettings::Account& account : m_mail.settings().accounts)
            if (account.konto == m_konto)
                if (const std::optional<QUrl> link = draftsLink(account.address))
                    m_store.desktop().openAddress(*link);
    });
    // Comes last because it runs at once up to its first wait, using the widgets and connections
    // above. For a new mail it is done before the constructor returns.
    QCoro::Task<> opening = open();
}

// The child widgets are deleted later, by the base class, so m_text can still be read here.
MailComposePage::~MailComposePage()
{
    // The window may outlive the store's slices when the program ends.
    if (m_reply && !m_saved && m_keeper)
        m_keeper->aids().setPendingDraft(replyKey(), m_text->toPlainText());
}

// An empty address would still give a well-formed link, with "/u//#drafts" at its end, so it is
// ruled out separately.
std::optional<QUrl> MailComposePage::draftsLink(const QString& address)
{
    const QUrl link(QStringLiteral("https://mail.google.com/mail/u/") + address + QStringLiteral("/#drafts"),
                    QUrl::StrictMode);
    return link.isValid() && !address.isEmpty() ? std::optional(link) : std::nullopt;
}

// Konto "work" and uid 42 give "work:42". A new mail has no key, and the callers ask for one only
// in a reply.
QString MailComposePage::replyKey() const
{
    return m_reply ? m_reply->first + u':' + QString::number(m_reply->second) : QString();
}

void MailComposePage::refresh()
{
    std::optional<MailSettings::Account> account;
    for (const MailSettings::Account& each : m_mail.settings().accounts)
        if (each.konto == m_konto) {
            account = each;
            break;
        }
    m_fromLine->setText(account ? account->address : QString());
    // A reply whose account is not in the settings has no address to show, so its whole row goes.
    m_fromRow->setVisible(!m_reply || account.has_value());
    const std::optional<QString> warning = m_basis ? m_basis->warnung : std::nullopt;
    m_warning->setText(warning.value_or(QString()));
    m_warning->setVisible(warning.has_value());
    m_problemLine->setText(m_problem.value_or(QString()));
    m_problemLine->setVisible(m_problem.has_value());
    m_save->setText(m_saving ? QStringLiteral("Saving…") : QStringLiteral("Save to Gmail Drafts"));
    m_save->setEnabled(!m_saving && !m_konto.isEmpty() && !m_text->toPlainText().isEmpty());
    // The account is tested before its address is read. Note and link appear together, and only
    // when the link can be built.
    const bool linked = m_saved && account && draftsLink(account->address);
    m_savedNote->setVisible(linked);
    m_drafts->setVisible(linked);
}

QCoro::Task<> MailComposePage::open()
{
    if (m_reply)
        m_konto = m_reply->first;
    if (m_konto.isEmpty() && !m_mail.settings().accounts.empty())
        m_konto = m_mail.settings().accounts.front().konto;
    // findData() gives -1 for an unknown konto, which becomes 0. The first item is already current
    // then, so no signal fires and a reply keeps its own m_konto. A konto at index 2 does fire the
    // handler, which writes the same konto back.
    m_from->setCurrentIndex(std::max(0, m_from->findData(m_konto)));
    refresh();
    if (!m_reply)
        co_return;
    // Restored before the mail is read, so the user's words are there even if that read fails.
    const auto kept = m_mail.state().pendingDraft.constFind(replyKey());
    if (kept != m_mail.state().pendingDraft.constEnd())
        m_text->setPlainText(*kept);
    QPointer self(this);
    try {
        QCoro::Task<mail::AntwortBasis> reading = m_mail.conversations().replyBasis(m_reply->first, m_reply->second);
        mail::AntwortBasis basis = co_await reading;
        if (!self)
            co_return;
        m_to->setText(basis.an);
        m_subject->setText(basis.betreff);
        // Moved last, since the two lines above still read from it.
        m_basis = std::move(basis);
    } catch (const std::exception& error) {
        // A failure can also arrive after the page is gone, so this path needs its own check
        // before m_problem is written.
        if (!self)
            co_return;
        m_problem = mailForm::failureText(error, QStringLiteral("Could not read this mail."));
    }
    refresh();
}

QCoro::Task<> MailComposePage::save()
{
    std::optional<MailSettings::Account> account;
    for (const MailSettings::Account& each : m_mail.settings().accounts)
        if (each.konto == m_konto)
            account = each;
    if (!account)
        co_return;
    // Refused whole before anything is sent to Gmail; the words stay in the field.
    if (const QString body = m_text->toPlainText(); !handedText::fits(body)) {
        // This way out lies before the pending operation, so m_saving is untouched and the button
        // stays usable for a shortened text.
        m_saved = false;
        m_problem = statusText::failure(handedText::refusedWhole(QStringLiteral("Not saved"), body.size()));
        refresh();
        Q_EMIT saveEnded();
        co_return;
    }
    PendingOperation pending(*this, m_saving);
    m_problem.reset();
    m_saved = false;
    refresh();
    mail::MailEntwurf draft;
    draft.vonAdresse = account->address;
    draft.vonName = account->name;
    draft.an = m_to->text().trimmed();
    draft.betreff = m_subject->text();
    draft.text = m_text->toPlainText();
    // Without a basis, as in a new mail, the draft carries no threading and does not join an
    // existing conversation.
    draft.inReplyTo = m_basis ? m_basis->inReplyTo : std::nullopt;
    draft.references = m_basis ? m_basis->references : QStringList();
    try {
        QCoro::Task<> saving = m_mail.conversations().saveDraft(account->konto, draft);
        co_await saving;
        if (!pending.finish())
            co_return;
        m_saved = true;
        // The kept words are dropped only after the draft is stored; a failed save leaves them in
        // place.
        if (m_reply)
            m_mail.aids().setPendingDraft(replyKey(), QString());
    } catch (const std::exception& error) {
        // The failing path asks too, because the page may have gone during the wait.
        if (!pending.finish())
            co_return;
        m_problem = mailForm::failureText(error, QStringLiteral("The draft could not be saved."));
    }
    refresh();
    Q_EMIT saveEnded();
}

} // namespace tavrin

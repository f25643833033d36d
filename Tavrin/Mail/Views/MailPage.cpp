/*
 * Shows the conversation around one mail, with buttons that act on it or lead to other mail pages.
 * The constructor builds the buttons once and starts load(), which fills the entries or the
 * problem text; refreshActions and showBody then derive buttons and body from these fields and the
 * store's state. Whatever changes the entries or the problem therefore has to call both
 * afterwards. Store signals run the same two methods, so they have to bear being called at any
 * time, also before anything is read. Work that waits checks whether the page still exists before
 * touching it again.
 */
#include "Tavrin/Mail/Views/MailPage.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/TextStyle.h"
#include "Tavrin/Goals/TodoRequests.h"
#include "Tavrin/Goals/TodoSheetRequest.h"
#include "Tavrin/Mail/MailConversationText.h"
#include "Tavrin/Mail/MailListText.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailConversationAction.h"
#include "Tavrin/Mail/Views/MailFoldView.h"
#include "Tavrin/Mail/Views/MailFormParts.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/PlatformText.h"
#include "common/SecretMask.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

namespace tavrin {

namespace {

using MailConversationText::shownMail;

LinkButton* actionButton(const QString& text, const QString& help, QWidget* parent)
{
    auto* button = new LinkButton(text, 13, parent);
    button->setToolTip(help);
    return button;
}

KitLabel* captionLine(const QString& text)
{
    auto* label = new KitLabel(text);
    label->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    // Plain text keeps Qt from reading anything in the line as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A mail's text as written (prose escapes it and keeps its line breaks), selectable to copy.
KitLabel* mailProse(const QString& text)
{
    KitLabel* label = prose(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The widget comes back without a parent and belongs to the caller until a layout takes it.
// Callers reach the layout through layout(), which offers only the general QLayout interface.
QWidget* column(int spacing)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

} // namespace

// Buttons, body slot and page frame have to exist before the first refreshActions and showBody,
// which use them without a null check. The conversation itself arrives later through load().
MailPage::MailPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail), m_konto(std::move(konto)), m_uid(uid)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout;
    first->setSpacing(16);
    // Done and Delete get no tooltip here, since refreshActions words it for one mail or for a
    // whole conversation.
    m_done = actionButton(QStringLiteral("Done"), QString(), content);
    m_done->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    m_done->setObjectName(QStringLiteral("mailDone"));
    m_delete = actionButton(QStringLiteral("Delete"), QString(), content);
    m_delete->setShortcut(QKeySequence(QStringLiteral("Ctrl+Delete")));
    m_delete->setObjectName(QStringLiteral("mailDelete"));
    m_reply = actionButton(QStringLiteral("Reply"), QString(), content);
    m_draft = actionButton(QStringLiteral("Draft a Reply"),
                           QStringLiteral("Shows the exact text and the provider first. Nothing leaves before you "
                                          "press Send."),
                           content);
    for (QWidget* each : {static_cast<QWidget*>(m_done), static_cast<QWidget*>(m_delete),
                          static_cast<QWidget*>(m_reply), static_cast<QWidget*>(m_draft)})
        first->addWidget(each);
    first->addStretch(1);
    auto* second = new QHBoxLayout;
    second->setSpacing(16);
    m_verify = actionButton(QStringLiteral("Verify"),
                            QStringLiteral("Checks what this says against your Merkwarte, and the web if you ask. "
                                           "Shows what leaves first."),
                            content);
    m_brain = actionButton(QStringLiteral("Save to Merkwarte"),
                           QStringLiteral("One note in your Merkwarte, with the key points you confirm. Not the "
                                          "mail’s text."),
                           content);
    auto* todo = actionButton(QStringLiteral("To-Do"),
                              QStringLiteral("Something to do about this mail, on a date. The to-do holds the "
                                             "subject and the mail’s id."),
                              content);
    m_callout = actionButton(QStringLiteral("Send as Callout"),
                             QStringLiteral("A task for a project, with the text you confirm. The next session "
                                            "in that project is told."),
                             content);
    m_gmail = actionButton(QStringLiteral("Open in Gmail"), QString(), content);
    for (QWidget* each : {static_cast<QWidget*>(m_verify), static_cast<QWidget*>(m_brain), static_cast<QWidget*>(todo),
                          static_cast<QWidget*>(m_callout), static_cast<QWidget*>(m_gmail)})
        second->addWidget(each);
    second->addStretch(1);
    column->addLayout(first);
    column->addLayout(second);
    // Only this slot's content changes between reading, problem and mails; the two button rows
    // above it stay.
    m_body = new PartSlot(content);
    column->addWidget(m_body);
    // Until the conversation is read the title comes from the list's headers, found by account and
    // uid together. A mail that is not among them shows as "Mail".
    m_title = QStringLiteral("Mail");
    for (const mail::MailKopf& kopf : mail.state().koepfe)
        if (kopf.konto == m_konto && kopf.uid == m_uid)
            m_title = MailListText::title(kopf.betreff);
    m_page = new DetailPage(QString(), m_title, std::nullopt, content, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    // Callout, note and verify start from the mail that was opened, reply and draft from the
    // conversation's last one. With entries 11, 12 and 15 opened at 12, Send as Callout goes to 12
    // and Reply to 15.
    connect(m_callout, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("callout"), m_uid); });
    connect(m_reply, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("reply"), lastUid()); });
    connect(m_draft, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("ai"), lastUid()); });
    connect(m_brain, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("brain"), m_uid); });
    connect(m_verify, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("verify"), m_uid); });
    connect(todo, &QPushButton::clicked, this, &MailPage::newTodo);
    // Account, message id and link are looked up at the click, so a change of the settings after
    // the page was built counts here too. If one of them is missing, the click does nothing.
    connect(m_gmail, &QPushButton::clicked, this, [this] {
        const auto account = m_mail.account(m_konto);
        const mail::MailVolltext* text = shownMail(m_entries, m_uid);
        if (account && text && text->messageId)
            if (const std::optional<QUrl> link = gmailLink(account->address, *text->messageId))
                m_store.desktop().openAddress(*link);
    });
    // A QCoro task starts at once and runs on after its handle is destroyed, so the local variable
    // going out of scope does not cancel the action.
    connect(m_done, &QPushButton::clicked, this, [this] { QCoro::Task<> acting = act(mail::MailAktion::Erledigt); });
    connect(m_delete, &QPushButton::clicked, this,
            [this] { QCoro::Task<> acting = act(mail::MailAktion::Papierkorb); });
    connect(&mail, &MailStore::actionsChanged, this, &MailPage::refreshActions);
    connect(&mail, &MailStore::proposalsChanged, this, &MailPage::showBody); // the local check's findings
    // The account's switches for actions and AI are part of the configuration, and both the
    // buttons and the body depend on them.
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config)) {
            refreshActions();
            showBody();
        }
    });
    refreshActions();
    showBody();
    QCoro::Task<> loading = load();
}

// Before the conversation is read there is no last entry, so the opened mail stands in for it.
qint64 MailPage::lastUid() const
{
    return m_entries.isEmpty() ? m_uid : m_entries.back().kopf.uid;
}

// Leaves the page by changing the store's main selection. For the kind "reply", the account key
// "work" and uid 42 the route is "mail:reply:work:42".
void MailPage::goTo(const QString& kind, qint64 uid)
{
    m_store.setMainSelection(QStringLiteral("mail:") + kind + QLatin1Char(':') + m_konto + QLatin1Char(':')
                             + QString::number(uid));
}

// Works out each button's state anew from the account, the entries, the problem and the store's
// acting flag, so it does not matter which of them changed. Hidden means that the account does not
// offer the action, disabled that it is not possible at the moment.
void MailPage::refreshActions()
{
    const auto account = m_mail.account(m_konto);
    // An account that is no longer in the settings counts as having both switches off.
    const bool actions = account && account->actionsAllowed;
    const bool ai = account && account->aiAllowed;
    const bool several = m_entries.size() >= 2;
    m_done->setVisible(actions);
    m_delete->setVisible(actions);
    // A conversation that could not be read can be neither acted on nor taken anywhere.
    const bool readable = !m_problem;
    // While one action runs, no second one can be started from here. Done and Delete stay enabled
    // during the first read, so act() has to cope with an empty list of entries.
    m_done->setEnabled(!m_mail.state().acting && readable);
    m_delete->setEnabled(!m_mail.state().acting && readable);
    m_reply->setEnabled(readable);
    m_callout->setEnabled(readable);
    m_brain->setEnabled(readable);
    m_done->setToolTip(several ? QStringLiteral("Marks the whole conversation read and takes it out of the inbox, "
                                                "like Archive in Gmail. Undo stays in the list.")
                               : QStringLiteral("Marks it read and takes it out of the inbox, like Archive in Gmail. "
                                                "Undo stays in the list."));
    m_delete->setToolTip(several ? QStringLiteral("Moves the whole conversation to Gmail’s Trash, after naming its "
                                                  "mails. Google empties the Trash after 30 days; until then Undo "
                                                  "brings them back.")
                                 : QStringLiteral("Moves it to Gmail’s Trash. Google empties the Trash after 30 days; "
                                                  "until then Undo brings it back."));
    m_draft->setVisible(ai);
    // A mail that looks like it holds login data has no prompt and never goes to the AI.
    m_draft->setEnabled(!m_entries.isEmpty() && m_entries.back().mail.prompt.has_value());
    m_verify->setVisible(ai);
    m_verify->setEnabled(std::any_of(m_entries.begin(), m_entries.end(),
                                     [](const mail::MailFadenEintrag& e) { return e.mail.prompt.has_value(); }));
    m_brain->setVisible(actions && m_mail.aids().vaultRoot().has_value());
    // Buttons of an earlier body may have become null here, and the loop calls each pointer
    // without checking it.
    m_onlyButtons.removeAll(nullptr);
    for (QPushButton* button : std::as_const(m_onlyButtons))
        button->setEnabled(!m_mail.state().acting);
    const mail::MailVolltext* text = shownMail(m_entries, m_uid);
    // Asks for the same things as the click handler, so the button shows only while a link can be
    // built.
    m_gmail->setVisible(account && text && text->messageId && gmailLink(account->address, *text->messageId));
}

void MailPage::newTodo()
{
    // Without a request object for this store there is nobody to open the sheet, and the click has
    // no effect.
    if (TodoRequests* todos = TodoRequests::of(m_store)) {
        TodoSheetRequest request;
        // The to-do is only prepared here and handed on as a new one for the sheet. The guess runs
        // inside this call, so its capture of the page does not outlive it.
        request.todo = todoAbout(
            m_konto, lastUid(), m_entries,
            [this](const QString& subject, const QString& body) { return m_mail.aids().projectGuess(subject, body); },
            m_store.now());
        request.isNew = true;
        todos->setTodoSheet(std::move(request));
    }
}

// Builds a Gmail search for one message id. The colon of the search operator is escaped as well:
// the id "a-b@c" becomes "rfc822msgid%3Aa%2Db%40c" after "#search/".
std::optional<QUrl> MailPage::gmailLink(const QString& address, const QString& messageId)
{
    // Every character but letters and digits escaped, so that the search term stays one term.
    const QByteArray term = QUrl::toPercentEncoding(QStringLiteral("rfc822msgid:") + messageId, QByteArray(),
                                                    QByteArrayLiteral("-._~"));
    const QUrl link(QStringLiteral("https://mail.google.com/mail/u/") + address + QStringLiteral("/#search/")
                        + QString::fromLatin1(term),
                    QUrl::StrictMode);
    // An empty address would still give a valid URL, so it has to be ruled out separately.
    return link.isValid() && !address.isEmpty() ? std::optional(link) : std::nullopt;
}

// Takes all it needs as arguments, the current time included, so the result depends on nothing
// else but the guess. The subject comes from the first entry and the reference from the last:
// entries 11 and 15 of account "work" give the first mail's subject and "work:15". Without entries
// the text stays "Reply: ", no project is set and uid is used for the reference.
Todo MailPage::todoAbout(const QString& konto, qint64 uid, const QList<mail::MailFadenEintrag>& entries,
                         const ProjectGuess& guess, const QDateTime& now)
{
    Todo todo;
    todo.text = QStringLiteral("Reply: ");
    if (!entries.isEmpty()) {
        const mail::MailVolltext& first = entries.front().mail;
        todo.text += first.betreff;
        // A mail without a prompt gives the guess its subject only; its text is held back.
        todo.project = guess(first.betreff, first.prompt ? first.text : QString());
    }
    todo.mail = konto + QLatin1Char(':') + QString::number(entries.isEmpty() ? uid : entries.back().kopf.uid);
    // Due at the start of the next day in the time zone of now: on Monday at 16:30 that is Tuesday
    // at 00:00.
    todo.due = QDateTime(now.date().addDays(1), QTime(0, 0), now.timeZone());
    todo.createdAt = now;
    return todo;
}

// Runs once from the constructor and again from Try Again. Clearing the problem first lets the
// body fall back to the reading line while the new read runs.
QCoro::Task<> MailPage::load()
{
    // The page can be deleted while the read waits, and this pointer then turns null. After the
    // co_await it has to be checked before any member is used, on the failure path as well.
    QPointer self(this);
    m_problem.reset();
    refreshActions();
    showBody();
    try {
        QCoro::Task<QList<mail::MailFadenEintrag>> reading = m_mail.conversations().readConversation(m_konto, m_uid);
        const QList<mail::MailFadenEintrag> entries = co_await reading;
        if (!self)
            co_return;
        m_entries = entries;
        // The set of open mails has to be in place before showBody, which builds the folds from
        // it.
        m_open = MailConversationText::openAtStart(entries, m_uid);
        refreshActions();
        showBody();
        // The texts of all entries go into one check, filed under the id of the opened mail, where
        // finding() looks for the result.
        QStringList texts;
        for (const mail::MailFadenEintrag& entry : entries)
            texts << entry.mail.text;
        // The check block stands once its finding arrives (proposalsChanged).
        QCoro::Task<> checking = m_mail.aids().checkSecretIncidents({{checkId(), texts.join(QLatin1Char('\n'))}});
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        m_problem = mailForm::failureText(error, QStringLiteral("Could not read this mail."));
        refreshActions();
        showBody();
    }
}

// Account and uid together, as in "work:42", because a uid alone could occur in two accounts.
// load() and finding() have to use the same id, or a finding would not be matched to its page.
QString MailPage::checkId() const
{
    return m_konto + QLatin1Char(':') + QString::number(m_uid);
}

// Null means that there is no finding for this mail, or none yet. The pointer leads into the
// store's own state, so use it at once and do not keep it across a wait.
const SecretFinding* MailPage::finding() const
{
    const auto found = m_mail.state().secretFindings.constFind(checkId());
    return found == m_mail.state().secretFindings.constEnd() ? nullptr : &*found;
}

bool MailPage::actionsAllowed() const
{
    const auto account = m_mail.account(m_konto);
    return account && account->actionsAllowed;
}

// Sums up what the body is built from, tested in the same order as in showBody's builder. Two
// mails 11 and 12 with actions allowed give the lines "mails", "actions", "11", "12"; without
// actions the second line is empty. Anything new that decides what the body contains belongs in
// here too. Which folds are open is left out, since the folds show that themselves.
QString MailPage::bodyKey() const
{
    if (m_problem)
        return QStringLiteral("problem:") + *m_problem;
    if (m_entries.isEmpty())
        return QStringLiteral("reading");
    QStringList key{QStringLiteral("mails"), actionsAllowed() ? QStringLiteral("actions") : QString()};
    for (const mail::MailFadenEintrag& entry : m_entries)
        key << QString::number(entry.kopf.uid);
    if (const SecretFinding* found = finding())
        key << QStringLiteral("check") << found->lines;
    return key.join(QLatin1Char('\n'));
}

// Title, time and meta line are set on each call, while the body goes to the slot as a key with a
// function that builds it.
void MailPage::showBody()
{
    m_page->setTitle(m_entries.isEmpty() ? m_title : MailConversationText::title(m_entries));
    m_page->setWhen(MailConversationText::when(m_entries));
    m_page->setMeta(MailConversationText::meta(m_entries, m_uid));
    m_body->put(bodyKey(), [this]() -> QWidget* {
        // The problem comes first: a failed first read leaves the entries empty, and the page
        // would otherwise seem to be still reading.
        if (m_problem)
            return problemPart(*m_problem);
        if (m_entries.isEmpty()) {
            auto* reading = new QWidget;
            auto* row = new QHBoxLayout(reading);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            row->addWidget(BusyMark::ring(12));
            row->addWidget(captionLine(QStringLiteral("Reading this conversation…")));
            row->addStretch(1);
            return reading;
        }
        QWidget* body = column(12);
        body->layout()->addWidget(captionLine(PlatformText::shown(MailConversationText::notice(m_entries.size()))));
        // There is no block without a finding, and a null widget must not go into the layout.
        if (QWidget* check = localCheck())
            body->layout()->addWidget(check);
        body->layout()->addWidget(mails());
        return body;
    });
}

QWidget* MailPage::problemPart(const QString& problem)
{
    QWidget* part = column(8);
    part->layout()->addWidget(mailProse(problem));
    auto* again = new LinkButton(QStringLiteral("Try Again"), 13);
    again->setObjectName(QStringLiteral("mailReadAgain"));
    connect(again, &QPushButton::clicked, this, [this] { QCoro::Task<> loading = load(); });
    part->layout()->addWidget(again);
    // Keeps the link at the left edge instead of letting it stretch across the column.
    part->layout()->setAlignment(again, Qt::AlignLeft);
    return part;
}

// Returns null without a finding. The lines are shown as plain text and can be selected, so they
// can be copied but not taken for markup.
QWidget* MailPage::localCheck() const
{
    const SecretFinding* found = finding();
    if (!found)
        return nullptr;
    QWidget* block = column(4);
    block->layout()->addWidget(new PageHeading(PlatformText::shown(QStringLiteral("Checked on This Mac"))));
    for (const QString& line : found->lines) {
        auto* text = new KitLabel(PlatformText::shown(line));
        text->points(13).wrapping();
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        block->layout()->addWidget(text);
    }
    block->layout()->addWidget(captionLine(QStringLiteral(
        "Read from the repo, without AI. It says what stands there and is no proof: the incident stays yours to "
        "close.")));
    return block;
}

QWidget* MailPage::mails()
{
    // The buttons listed so far belong to the body being replaced; onlyThisMail fills the list
    // again for the new one.
    m_onlyButtons.clear();
    QWidget* all = column(10);
    // A single mail needs neither a fold nor buttons of its own, because the page's Done and
    // Delete already mean just that mail.
    if (m_entries.size() < 2) {
        for (const mail::MailFadenEintrag& entry : std::as_const(m_entries))
            all->layout()->addWidget(mailText(entry));
        return all;
    }
    const QList<MailFold> folds = MailConversationText::folds(m_entries, m_open);
    // One index serves both lists, so folds() has to return one fold per entry in the same order.
    for (qsizetype i = 0; i < folds.size(); ++i) {
        const mail::MailFadenEintrag& entry = m_entries.at(i);
        QWidget* content = column(8);
        content->layout()->setContentsMargins(0, 6, 0, 0);
        content->layout()->addWidget(mailText(entry));
        if (actionsAllowed())
            content->layout()->addWidget(onlyThisMail(entry));
        auto* fold = new MailFoldView(folds.at(i), content);
        // Writes the change back to the page's set, so that a body built anew, for instance when a
        // finding arrives, opens the same mails again. The uid is copied because the loop's entry
        // reference ends with this method.
        connect(fold, &MailFoldView::openChanged, this, [this, uid = entry.kopf.uid](bool open) {
            if (open)
                m_open.insert(uid);
            else
                m_open.remove(uid);
        });
        all->layout()->addWidget(fold);
    }
    return all;
}

QWidget* MailPage::mailText(const mail::MailFadenEintrag& entry)
{
    QWidget* text = column(6);
    // The missing prompt that triggers this line also keeps the mail from Draft and does not count
    // for Verify.
    if (!entry.mail.prompt)
        text->layout()->addWidget(
            mailForm::redLine(QStringLiteral("This mail looks like it holds login data. It stays away from the AI.")));
    text->layout()->addWidget(
        // A key or token the mail carries is not shown either: it is read, and copied, from the mailbox.
        mailProse(entry.mail.text.isEmpty() ? QStringLiteral("This mail has no text.")
                                            : secretMask::masked(entry.mail.text)));
    if (!entry.mail.anhaenge.isEmpty()) {
        QWidget* attachments = column(0);
        // QLayout has no addSpacing, hence the spacer items. With the outer column's spacing of 6,
        // the heading stands 14 pixels below the mail's text.
        attachments->layout()->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed));
        attachments->layout()->addWidget(new PageHeading(QStringLiteral("Attachments")));
        attachments->layout()->addItem(new QSpacerItem(0, 4, QSizePolicy::Minimum, QSizePolicy::Fixed));
        for (const QString& name : entry.mail.anhaenge)
            attachments->layout()->addWidget(new PageLine({name, std::nullopt, false, std::nullopt, {}}));
        text->layout()->addWidget(attachments);
    }
    return text;
}

QWidget* MailPage::onlyThisMail(const mail::MailFadenEintrag& entry)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* label = captionLine(QStringLiteral("Only this mail:"));
    // The short label stays on one line beside its two buttons.
    label->wrapping(false);
    layout->addWidget(label);
    const QString uid = QString::number(entry.kopf.uid);
    for (const auto& [caption, aktion, name] :
         {std::tuple{QStringLiteral("Done"), mail::MailAktion::Erledigt, QStringLiteral("mailOnlyDone.")},
          std::tuple{QStringLiteral("Delete"), mail::MailAktion::Papierkorb, QStringLiteral("mailOnlyDelete.")}}) {
        auto* button = new LinkButton(caption, 12);
        button->setObjectName(name + uid);
        button->setEnabled(!m_mail.state().acting);
        // Gives the lambda an ordinary variable to capture instead of a structured binding.
        const mail::MailAktion chosen = aktion;
        // The entry is captured by value, since the page's list may be replaced before the click.
        connect(button, &QPushButton::clicked, this, [this, chosen, entry] {
            const QString konto = m_konto;
            QCoro::Task<> acting = only(this, m_mail, m_store, chosen, konto, entry);
        });
        // Remembered so that refreshActions can disable the button while an action runs.
        m_onlyButtons << button;
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return row;
}

// Gets the page as a weak pointer and the stores as references of their own, so the action can
// finish after the page has gone. Account key and entry are copies held by the coroutine for the
// same reason; the stores have to outlive it.
QCoro::Task<> MailPage::only(QPointer<MailPage> page, MailStore& mail, WibbeltStore& store, mail::MailAktion aktion,
                             QString konto, mail::MailFadenEintrag entry)
{
    // One mail to the Trash asks nothing, as a conversation of one mail does not: Undo in the
    // list brings it back.
    QCoro::Task<bool> acting = mail.actions().act(aktion, konto, {entry.kopf.uid}, entry.mail.betreff);
    const bool ok = co_await acting;
    // After a failure the page stays as it was, and without a page there is nothing left to
    // update.
    if (!ok || !page)
        co_return;
    page->m_entries = MailConversationText::afterOnly(page->m_entries, aktion, entry.kopf.uid, page->m_uid);
    if (page->m_entries.isEmpty()) {
        // With no entry left there is nothing to show, so the selection is cleared. The page is
        // not touched after that, because it may go with the selection.
        store.setMainSelection(std::nullopt);
        co_return;
    }
    // The number of entries may have dropped from two to one, which changes the tooltips and does
    // away with the folds.
    page->refreshActions();
    page->showBody();
}

// Hands the whole conversation to the shared action, with this page as the widget its question
// stands over. Before the first read has ended there are no entries, and the title is then empty.
QCoro::Task<> MailPage::act(mail::MailAktion aktion)
{
    const QString title = m_entries.isEmpty() ? QString() : m_entries.front().mail.betreff;
    return MailConversationAction::run(m_store, m_mail, *this, aktion, m_konto, m_uid, title);
}

} // namespace tavrin

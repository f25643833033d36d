/*
 * Turns one mail into a note that the user edits first: load() reads the joined conversation,
 * form() offers project, title and points, and save() passes them on. refresh() chooses which part
 * fills the slot, while updateForm() only adjusts texts and buttons of a form already shown.
 * suggest() and save() each run under a PendingOperation and, after their co_await, touch members
 * only when finish() returns true. The points live in their editor alone, whereas title and
 * project are mirrored in members.
 */
#include "Tavrin/Mail/Views/MailBrainPage.h"
#include "Tavrin/DesignKit/LiveReachArea.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailFormParts.h"
#include "Tavrin/Mail/Views/MailProjectChoice.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PendingOperation.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int pointsHeight = 130;

// Line breaks are not included; canSave() uses this for the title, which comes from a one-line
// field.
bool horizontalSpace(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

MailBrainPage::MailBrainPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail), m_konto(std::move(konto)), m_uid(uid)
{
    const mailForm::Frame frame = mailForm::frame(
        *this, store, QStringLiteral("Nothing has been saved"), QStringLiteral("Save to Merkwarte"),
        QStringLiteral("One note in your Merkwarte, as you confirm it here"), [this] { refresh(); });
    // Both pointers must be set before refresh(), which uses them at once.
    m_page = frame.page;
    m_content = frame.content;
    // Puts a first part in place while load() is still waiting for the conversation.
    refresh();
    QCoro::Task<> loading = load();
}

// The wording must match what save() passes on, so withCheck has to be true exactly when a check
// section goes along.
QString MailBrainPage::goesInto(bool withCheck)
{
    return QStringLiteral("Goes into the Merkwarte: the title, these points")
        + (withCheck ? QStringLiteral(", the check’s verdicts") : QString())
        + QStringLiteral(" and the mail’s id. Not the mail’s text, not the sender’s address. Other AI models can "
                         "read the Merkwarte, so leave out what should stay in the mailbox.");
}

// A title of two spaces and a tab is refused, as are points made only of blanks and line breaks; a
// single other character in each is enough.
bool MailBrainPage::canSave(const QString& title, const QString& points)
{
    const bool titled = std::any_of(title.begin(), title.end(), [](QChar c) { return !horizontalSpace(c); });
    return titled && !points.trimmed().isEmpty();
}

// Serves both as the key of the pending check and as the tail of the "mail:read:" selection.
QString MailBrainPage::key() const
{
    return m_konto + u':' + QString::number(m_uid);
}

// Callers read an empty string as "no check waiting".
QString MailBrainPage::check() const
{
    return m_mail.state().pendingCheck.value(key());
}

// The order of the cases matters: m_loaded stays set after a save, so the saved case must come
// before the form, and a missing folder or permission wins over them all.
void MailBrainPage::refresh()
{
    m_page->setWhen(m_saved ? QStringLiteral("Saved") : QStringLiteral("Nothing has been saved"));
    const std::optional<MailSettings::Account> account = m_mail.account(m_konto);
    if (!m_mail.aids().vaultRoot())
        m_content->put(QStringLiteral("novault"), [] {
            return prose(QStringLiteral("No Merkwarte chosen yet. Choose its folder in Settings › Watched Folders."));
        });
    else if (!account || !account->actionsAllowed)
        m_content->put(QStringLiteral("off"),
                       [] { return prose(QStringLiteral("Saving is off for this account. Settings › Mail.")); });
    else if (m_saved)
        m_content->put(QStringLiteral("saved"), [this] {
            auto* holder = new QWidget;
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(prose(QStringLiteral("Saved to the Inbox of your Merkwarte.")));
            KitLabel* name = mailForm::caption(QFileInfo(*m_saved).fileName());
            name->setTextInteractionFlags(Qt::TextSelectableByMouse);
            column->addWidget(name);
            auto* back = new LinkButton(QStringLiteral("Back to the Mail"));
            liveReachArea::back(back);
            column->addWidget(back, 0, Qt::AlignLeft);
            column->addStretch();
            connect(back, &QPushButton::clicked, this,
                    [this] { m_store.setMainSelection(QStringLiteral("mail:read:") + key()); });
            return holder;
        });
    else if (m_problem)
        m_content->put(QStringLiteral("problem"), [this] { return prose(*m_problem); });
    else if (m_loaded)
        m_content->put(QStringLiteral("form"), [this] { return form(*m_loaded); });
    else
        m_content->put(QStringLiteral("loading"), [] { return prose(QStringLiteral("Reading the mail…")); });
    // Comes last because the form may have just been built, with its disclosure and problem line
    // still empty.
    updateForm();
}

QWidget* MailBrainPage::form(const mail::MailVolltext& mail)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_choice = new MailProjectChoice(m_store, QStringLiteral("No project"), QStringLiteral("mailBrainProject"));
    // Project and title are read back from members that the handlers below keep current, so a
    // newly built form shows them again.
    m_choice->set(m_project, m_guessed);
    column->addWidget(mailForm::section(QStringLiteral("Project"), m_choice));
    m_titleField = new QLineEdit(m_title);
    m_titleField->setPlaceholderText(QStringLiteral("Title"));
    m_titleField->setObjectName(QStringLiteral("mailBrainTitle"));
    column->addWidget(mailForm::section(QStringLiteral("Title"), m_titleField));
    auto* pointsBlock = new QWidget;
    auto* pointsColumn = new QVBoxLayout(pointsBlock);
    pointsColumn->setContentsMargins(0, 0, 0, 0);
    m_points = new QPlainTextEdit;
    m_points->setMinimumHeight(pointsHeight);
    m_points->setObjectName(QStringLiteral("mailBrainPoints"));
    pointsColumn->addWidget(m_points);
    const std::optional<MailSettings::Account> account = m_mail.account(m_konto);
    // The button needs both the account's permission and a mail with a prompt. Otherwise it is not
    // created, which is why updateForm() tests m_suggest before using it.
    if (account && account->aiAllowed && mail.prompt) {
        auto* row = new QHBoxLayout;
        m_suggest = new LinkButton(QStringLiteral("Suggest Key Points"));
        row->addWidget(m_suggest);
        row->addWidget(
            mailForm::caption(QStringLiteral("Sends this mail’s text to ") + m_mail.aids().mailAIProviderName() + u'.'),
            1);
        pointsColumn->addLayout(row);
        connect(m_suggest, &QPushButton::clicked, this, [this] {
            // Ignores a click while an earlier suggestion is still on its way.
            if (m_loaded && !m_suggesting)
                QCoro::Task<> suggesting = suggest(*m_loaded);
        });
    }
    column->addWidget(mailForm::section(QStringLiteral("Key Points"), pointsBlock));
    // The box exists only if a check is waiting, so both updateForm() and save() test the pointer
    // before asking whether it is ticked.
    if (!check().isEmpty()) {
        m_withCheck = new QCheckBox(QStringLiteral("Add the Result of the Check"));
        m_withCheck->setChecked(true);
        column->addWidget(m_withCheck);
        // Connected after setChecked(), so building the form does not call updateForm() before the
        // disclosure label exists.
        connect(m_withCheck, &QCheckBox::toggled, this, &MailBrainPage::updateForm);
    }
    m_disclosure = mailForm::caption(QString());
    column->addWidget(m_disclosure);
    auto* showMail = new LinkButton(QStringLiteral("The Mail"));
    KitLabel* mailText = prose(mail.text.isEmpty() ? QStringLiteral("This mail has no text.") : mail.text);
    mailText->hide();
    column->addWidget(showMail, 0, Qt::AlignLeft);
    column->addWidget(mailText);
    // isHidden() reports the label's own flag; isVisible() would also be false while a parent is
    // hidden. With the label as context, the connection ends when the label is destroyed.
    connect(showMail, &QPushButton::clicked, mailText, [mailText] { mailText->setVisible(mailText->isHidden()); });
    m_problemLine = mailForm::problemLine();
    column->addWidget(m_problemLine);
    const mailForm::Buttons buttons = mailForm::addButtons(*column, QStringLiteral("Save to Merkwarte"));
    m_saveButton = buttons.main;
    column->addStretch();
    // The handlers are connected once all widgets that updateForm() uses have been created.
    connect(m_titleField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_title = text;
        updateForm();
    });
    connect(m_points, &QPlainTextEdit::textChanged, this, &MailBrainPage::updateForm);
    connect(m_choice, &MailProjectChoice::chosen, this, [this] {
        m_project = m_choice->project();
        // A project the user picked no longer counts as a guess.
        m_guessed = false;
    });
    connect(m_saveButton, &QPushButton::clicked, this, [this] {
        if (!m_saving)
            QCoro::Task<> saving = save();
    });
    connect(buttons.cancel, &QPushButton::clicked, this,
            [this] { m_store.setMainSelection(QStringLiteral("mail:read:") + key()); });
    return holder;
}

void MailBrainPage::updateForm()
{
    // The slot may hold a message or the saved note instead of the form. The widgets below are
    // touched only if the save button lies inside the part now shown.
    if (!m_saveButton || !m_content->part() || !m_content->part()->isAncestorOf(m_saveButton))
        return;
    // True exactly when save() would pass a section that is not empty, which keeps the disclosure
    // in step with what is stored.
    const bool withCheck = m_withCheck && m_withCheck->isChecked() && !check().isEmpty();
    m_disclosure->setText(goesInto(withCheck));
    if (m_suggest) {
        m_suggest->setText(m_suggesting ? QStringLiteral("Waiting for the AI…") : QStringLiteral("Suggest Key Points"));
        m_suggest->setEnabled(!m_suggesting);
    }
    m_problemLine->setText(m_formProblem.value_or(QString()));
    m_problemLine->setVisible(m_formProblem.has_value());
    m_saveButton->setText(m_saving ? QStringLiteral("Saving…") : QStringLiteral("Save to Merkwarte"));
    // Judges the text now in the fields, so each edit that reaches updateForm() can switch the
    // button on or off.
    m_saveButton->setEnabled(!m_saving && canSave(m_titleField->text(), m_points->toPlainText()));
}

QCoro::Task<> MailBrainPage::load()
{
    QPointer self(this);
    // A failure arrives as the QString alternative of the result, ready to be shown.
    QCoro::Task<std::variant<mail::MailVolltext, QString>> reading = mailForm::joinedConversation(m_mail, m_konto,
                                                                                                  m_uid);
    const std::variant<mail::MailVolltext, QString> read = co_await reading;
    if (!self)
        co_return;
    if (const auto* joined = std::get_if<mail::MailVolltext>(&read)) {
        m_loaded = *joined;
        // Fills in the subject only where no title is set yet.
        if (m_title.isEmpty())
            m_title = joined->betreff;
        // A mail that may hold login data lends only its subject to the guess.
        m_project = m_mail.aids().projectGuess(joined->betreff, joined->prompt ? joined->text : QString());
        // Marks the project as guessed only if the guess produced one; the choice widget is given
        // this flag with the project.
        m_guessed = m_project.has_value();
    } else {
        m_problem = std::get<QString>(read);
    }
    refresh();
}

// The mail is taken by value, so the coroutine owns it and can move it into the call.
QCoro::Task<> MailBrainPage::suggest(mail::MailVolltext mail)
{
    PendingOperation pending(*this, m_suggesting);
    // Clears the message of the last attempt before the form is redrawn.
    m_formProblem.reset();
    updateForm();
    try {
        QCoro::Task<QString> asking = m_mail.aids().keyPoints(m_konto, std::move(mail));
        const QString points = co_await asking;
        if (!pending.finish())
            co_return;
        // The suggestion replaces whatever the editor holds, and the change signal then runs
        // updateForm().
        if (m_points)
            m_points->setPlainText(points);
    } catch (const std::exception& error) {
        if (!pending.finish())
            co_return;
        // Goes to the line inside the form, so the user's input stays; m_problem would take the
        // form's place.
        m_formProblem = mailForm::failureText(error, QStringLiteral("The AI did not answer."));
    }
    updateForm();
    Q_EMIT stepEnded();
}

QCoro::Task<> MailBrainPage::save()
{
    // Constructed before updateForm(), which reads m_saving for the button's text and state.
    PendingOperation pending(*this, m_saving);
    m_formProblem.reset();
    updateForm();
    // Read before the co_await, like the other arguments, so edits made during the save do not
    // reach the note.
    const QString section = m_withCheck && m_withCheck->isChecked() ? check() : QString();
    try {
        QCoro::Task<QString> saving = m_mail.aids().saveToNotes(m_konto, m_uid, m_titleField->text(),
                                                                m_points->toPlainText(), section, m_choice->project());
        const QString path = co_await saving;
        if (!pending.finish())
            co_return;
        m_saved = path;
        // An empty section is what check() reports as none, so the verdicts are not offered again
        // after a save, whether or not the box was ticked.
        m_mail.aids().setPendingCheck(key(), QString());
    } catch (const std::exception& error) {
        if (!pending.finish())
            co_return;
        m_formProblem = QStringLiteral("The note could not be saved: ") + QString::fromUtf8(error.what());
    }
    // A full refresh is needed because success swaps the form for the saved part. After a failure
    // m_saved stays as it was, and the updateForm() call inside shows the message.
    refresh();
    // Sent after success and failure alike, as in suggest(), but not once finish() has returned
    // false.
    Q_EMIT stepEnded();
}

} // namespace tavrin

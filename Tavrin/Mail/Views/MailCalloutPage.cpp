#include "Tavrin/Mail/Views/MailCalloutPage.h"

#include "MailKit/MailFadenEintrag.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Goals/ProjectPickerRows.h"
#include "Tavrin/Goals/Views/ProjectPicker.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Uuid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int pickerHeight = 240;

QWidget* section(const QString& heading, QWidget* body)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new PageHeading(heading));
    column->addWidget(body);
    return holder;
}

KitLabel* caption(const QString& text)
{
    auto* label = new KitLabel(text);
    label->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    return label;
}

} // namespace

MailCalloutPage::MailCalloutPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail), m_konto(std::move(konto)), m_uid(uid)
{
    auto* content = new QWidget;
    m_stack = new QStackedLayout(content);
    m_waiting = prose(QStringLiteral("Reading the mail…"));
    m_stack->addWidget(m_waiting);
    m_stack->addWidget(form());
    auto* sent = new QWidget;
    auto* sentColumn = new QVBoxLayout(sent);
    sentColumn->setContentsMargins(0, 0, 0, 0);
    m_sentText = prose(QString());
    sentColumn->addWidget(m_sentText);
    auto* links = new QHBoxLayout;
    links->setSpacing(12);
    auto* open = new LinkButton(QStringLiteral("Open the Callout"));
    auto* back = new LinkButton(QStringLiteral("Back to the Mail"));
    links->addWidget(open);
    links->addWidget(back);
    links->addStretch();
    sentColumn->addLayout(links);
    sentColumn->addStretch();
    m_stack->addWidget(sent);
    connect(open, &QPushButton::clicked, this, [this] {
        if (m_made)
            m_store.setMainSelection(QStringLiteral("find:") + uuids::toText(*m_made));
    });
    connect(back, &QPushButton::clicked, this, [this] { m_store.setMainSelection(mailRoute()); });
    m_page = new DetailPage(QStringLiteral("Nothing has been sent"), QStringLiteral("Send as Callout"),
                            QStringLiteral("A task for a project, with the text you confirm here"), content, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    QCoro::Task<> loading = load();
}

QString MailCalloutPage::offeredText(const mail::MailVolltext& joined)
{
    if (!joined.prompt)
        return joined.betreff;
    const QString body = joined.text.startsWith(QStringLiteral("— Mail 1 of"))
        ? joined.text
        : QStringLiteral("From ") + joined.von + QStringLiteral("\n\n") + joined.text;
    return body.left(offeredLength);
}

QWidget* MailCalloutPage::form()
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(section(QStringLiteral("Project"), projectSection()));
    m_title = new QLineEdit;
    m_title->setPlaceholderText(QStringLiteral("Title"));
    m_title->setObjectName(QStringLiteral("mailCalloutTitle"));
    column->addWidget(section(QStringLiteral("Title"), m_title));
    m_said = new QPlainTextEdit;
    m_said->setMinimumHeight(180);
    m_said->setObjectName(QStringLiteral("mailCalloutText"));
    column->addWidget(section(QStringLiteral("Text"), m_said));
    column->addWidget(caption(
        QStringLiteral("A session in that project reads this text, marked as third-party mail. It stays on this Mac "
                       "in Tavrin’s callouts, not in the repo and not in the vault. Cut what it does not need.")));
    m_formProblem = caption(QString());
    m_formProblem->color(Color::systemRed());
    m_formProblem->hide();
    column->addWidget(m_formProblem);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_send = new QPushButton(QStringLiteral("Send Callout"));
    m_send->setDefault(true);
    auto* cancel = new LinkButton(QStringLiteral("Cancel"));
    buttons->addWidget(m_send);
    buttons->addWidget(cancel);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    connect(m_said, &QPlainTextEdit::textChanged, this, &MailCalloutPage::refresh);
    connect(m_send, &QPushButton::clicked, this, [this] { QCoro::Task<> sending = send(); });
    connect(cancel, &QPushButton::clicked, this, [this] { m_store.setMainSelection(mailRoute()); });
    return holder;
}

QWidget* MailCalloutPage::projectSection()
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    m_projectName = new KitLabel;
    m_projectName->points(13, QFont::DemiBold);
    m_projectName->setObjectName(QStringLiteral("mailCalloutProject"));
    m_guessNote = caption(QStringLiteral("From the mail’s words"));
    auto* change = new LinkButton(QStringLiteral("Change…"));
    line->addWidget(m_projectName);
    line->addWidget(m_guessNote);
    line->addWidget(change);
    line->addStretch();
    column->addLayout(line);
    m_picker = new ProjectPicker(QStringLiteral("Find a project"), pickerHeight, [this](const QString& search) {
        return projectPickerRows::forTodo(m_store.state().cachedFolders, search);
    });
    m_picker->setObjectName(QStringLiteral("mailCalloutPicker"));
    m_picker->setFixedWidth(280);
    m_picker->hide();
    column->addWidget(m_picker);
    connect(change, &QPushButton::clicked, this, [this] {
        if (!m_picker->isHidden()) {
            m_picker->hide();
            return;
        }
        m_picker->searchField()->clear(); // every opening starts with the full list
        m_picker->refresh();
        m_picker->show();
        m_picker->searchField()->setFocus();
    });
    connect(m_picker, &ProjectPicker::chosen, this, &MailCalloutPage::chooseProject);
    return holder;
}

void MailCalloutPage::chooseProject(const std::optional<QString>& path)
{
    m_project = path;
    m_guessed = false;
    m_picker->hide();
    refresh();
}

void MailCalloutPage::refresh()
{
    m_projectName->setText(m_project ? ProjectNames::of(m_store.state().cachedFolders, *m_project)
                                     : QStringLiteral("No project yet"));
    m_guessNote->setVisible(m_guessed);
    m_send->setText(m_saving ? QStringLiteral("Sending…") : QStringLiteral("Send Callout"));
    m_send->setEnabled(!m_saving && !m_said->toPlainText().trimmed().isEmpty());
}

QCoro::Task<> MailCalloutPage::load()
{
    QPointer self(this);
    try {
        QCoro::Task<QList<mail::MailFadenEintrag>> reading = m_mail.readConversation(m_konto, m_uid);
        const QList<mail::MailFadenEintrag> entries = co_await reading;
        if (!self)
            co_return;
        const std::optional<mail::MailVolltext> joined = mail::MailFadenEintrag::zusammen(entries);
        if (!joined) {
            m_waiting->setText(QStringLiteral("This mail is gone from the mailbox."));
            co_return;
        }
        m_title->setText(joined->betreff);
        m_said->setPlainText(offeredText(*joined));
        // A mail that may hold login data lends only its subject, also to the guess.
        m_project = m_mail.projectGuess(joined->betreff, joined->prompt ? joined->text : QString());
        m_guessed = m_project.has_value();
        refresh();
        m_stack->setCurrentIndex(1);
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        const QString text = QString::fromUtf8(error.what());
        m_waiting->setText(text.isEmpty() ? QStringLiteral("Could not read this mail.") : text);
    }
}

QCoro::Task<> MailCalloutPage::send()
{
    QPointer self(this);
    m_saving = true;
    m_formProblem->hide();
    refresh();
    // What the form holds now is sent; edits made meanwhile are not.
    const std::optional<QString> project = m_project;
    QCoro::Task<std::optional<QUuid>> storing = m_mail.toCallout(m_konto, m_uid, m_title->text(), m_said->toPlainText(),
                                                                 project);
    const std::optional<QUuid> id = co_await storing;
    if (!self)
        co_return;
    m_saving = false;
    if (id) {
        m_made = id;
        showSent();
    } else {
        m_formProblem->setText(QStringLiteral("The callout could not be saved."));
        m_formProblem->show();
    }
    refresh();
    Q_EMIT sendEnded();
}

void MailCalloutPage::showSent()
{
    m_page->setWhen(QStringLiteral("Sent"));
    m_sentText->setText(m_project
                            ? QStringLiteral("Sent to ") + ProjectNames::of(m_store.state().cachedFolders, *m_project)
                                + QStringLiteral(". The next Claude Code session there is told.")
                            : QStringLiteral("In your callout inbox, without a project."));
    m_stack->setCurrentIndex(2);
}

QString MailCalloutPage::mailRoute() const
{
    return QStringLiteral("mail:read:") + m_konto + QLatin1Char(':') + QString::number(m_uid);
}

} // namespace tavrin

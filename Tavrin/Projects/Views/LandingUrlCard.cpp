/*
 * Shows a project's landing address, saves edits through the lifecycle requests and reports
 * whether the address answers. Coming on screen resets the field to the record and runs
 * checkShown(), which shares recent answers between cards by address; saving goes through save(),
 * which confirms the write against the store before check() asks the address. These are coroutines
 * that may outlive the card, so each one tests a QPointer after waiting and touches no member once
 * the card is gone. A run that ends with the card still alive emits settled().
 */
#include "Tavrin/Projects/Views/LandingUrlCard.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/Lifecycle/LifecycleDoor.h"
#include "Tavrin/Lifecycle/LifecycleRequests.h"
#include "Tavrin/Projects/LandingCheck.h"
#include "Tavrin/Projects/Views/UnsavedField.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/StatusText.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>

namespace tavrin {

namespace {

// An address asked as its card came on screen is asked again only after this long: tapping
// through a project's tabs, or opening its page again, sends the user's server nothing new.
constexpr std::chrono::minutes shownAnswerKept{10};

// The answer last asked on coming on screen, when it was asked; no answer while it is asked.
struct ShownAnswer {
    std::optional<StatusEntry> status;
    std::chrono::steady_clock::time_point asked;
};

// By address, for every card of the program (the GUI thread's).
QHash<QString, ShownAnswer>& shownAnswers()
{
    static QHash<QString, ShownAnswer> answers;
    return answers;
}

// A row without data and a row without an address both give none.
std::optional<QString> landingOf(const FolderCache& row)
{
    return row.data ? row.data->landingUrl : std::nullopt;
}

} // namespace

LandingUrlCard::LandingUrlCard(WibbeltStore& store, FolderCache project, QWidget* parent)
    : QWidget(parent), m_store(store), m_project(std::move(project)), m_checker([](QString address) {
          return LandingCheck::checkOffThread(std::move(address), LandingCheck::defaultCurl());
      })
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new Panel;
    outer->addWidget(panel);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* symbol = new SymbolIcon(QStringLiteral("link"), 16);
    symbol->setColor(Color::systemBlue());
    auto* title = new KitLabel(QStringLiteral("Landing page"));
    title->style(TextStyle::headline);
    m_statusLabel = new KitLabel;
    m_statusLabel->style(TextStyle::caption);
    m_statusLabel->hide();
    header->addWidget(symbol);
    header->addWidget(title);
    header->addStretch();
    header->addWidget(m_statusLabel);
    panel->column()->addLayout(header);

    auto* edit = new QHBoxLayout;
    edit->setSpacing(8);
    m_field = new QLineEdit;
    m_field->setPlaceholderText(QStringLiteral("https://… (optional)"));
    m_field->setAccessibleName(QStringLiteral("Landing page address"));
    m_save = new QPushButton(QStringLiteral("Save"));
    m_openButton = new QPushButton;
    m_openButton->setIcon(
        QIcon(Icons::pixmap(QStringLiteral("safari"), 16, palette().color(QPalette::ButtonText), 2.0)));
    m_openButton->setToolTip(QStringLiteral("Open in browser"));
    m_openButton->setAccessibleName(QStringLiteral("Open landing page in browser"));
    edit->addWidget(m_field, 1);
    edit->addWidget(m_save);
    edit->addWidget(m_openButton);
    panel->column()->addLayout(edit);

    connect(m_field, &QLineEdit::returnPressed, this, [this] { save(); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_field, &QLineEdit::textEdited, this, [this] {
        setUnsaved(false);
        updateOpenButton();
    });
    connect(m_openButton, &QPushButton::clicked, this,
            [this] { m_store.desktop().openAddress(QUrl(storedAddress())); });
    // Building the card fills the field but sends no request; the first check waits until the card
    // is shown.
    m_field->setText(storedAddress());
    updateOpenButton();
}

// The field keeps its text, so an edit in progress survives a new record; only the button follows
// at once.
void LandingUrlCard::setProject(FolderCache project)
{
    m_project = std::move(project);
    updateOpenButton();
}

QString LandingUrlCard::storedAddress() const
{
    return landingOf(m_project).value_or(QString());
}

void LandingUrlCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a window being restored. It must
    // neither drop an unsaved edit nor ask the address again.
    if (event->spontaneous())
        return;
    // Coming on screen shows the record again: an edit not saved is dropped.
    setUnsaved(false);
    // setText() does not emit textEdited, so the mark and the button are updated by hand around
    // it.
    m_field->setText(storedAddress());
    updateOpenButton();
    if (const auto stored = landingOf(m_project))
        checkShown(*stored);
}

QCoro::Task<> LandingUrlCard::checkShown(QString address)
{
    const auto now = std::chrono::steady_clock::now();
    // The table is static, so this reference stays valid across the wait below, even when the card
    // is gone.
    QHash<QString, ShownAnswer>& answers = shownAnswers();
    if (const auto kept = answers.constFind(address); kept != answers.cend() && now - kept->asked < shownAnswerKept) {
        setStatus(kept->status);
        Q_EMIT settled();
        co_return;
    }
    // Entered before the wait, so that showing the same address meanwhile finds an entry and sends
    // no second request.
    answers.insert(address, ShownAnswer{std::nullopt, now});
    QPointer self(this);
    setStatus(std::nullopt);
    StatusEntry answer = co_await m_checker(address);
    // Stored before the card is tested, so the answer serves later cards even if this one has
    // closed. The time is that of asking: asked at minute 0 and answered at minute 1, the address
    // is asked again from minute 10, not 11.
    answers.insert(address, ShownAnswer{answer, now});
    if (!self)
        co_return;
    setStatus(std::move(answer));
    Q_EMIT settled();
}

// Looks the project up afresh by its id and returns a copy, which later changes to the store's
// list cannot disturb.
std::optional<FolderCache> LandingUrlCard::currentRow() const
{
    for (const FolderCache& row : m_store.state().cachedFolders) {
        if (row.id == m_project.id)
            return row;
    }
    return std::nullopt;
}

QCoro::Task<> LandingUrlCard::save()
{
    const QString typed = m_field->text();
    const QString trimmed = typed.trimmed();
    // The form the record should have afterwards: "  abc " is expected back as "abc", and a blank
    // field as no address at all.
    const std::optional<QString> wanted = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    QPointer self(this);
    setStatus(std::nullopt);
    LifecycleRequests* lifecycle = LifecycleDoor::requests(m_store);
    if (lifecycle)
        co_await lifecycle->setLandingUrl(m_project.id, typed);
    // The card may have been closed during the write; nothing of it may be used before this test.
    if (!self)
        co_return;
    // The record as the store read it back tells whether the write went through; the lifecycle
    // slice has put the reason on the status line.
    const std::optional<FolderCache> row = currentRow();
    // A missing lifecycle, a project no longer in the store and a record holding another address
    // all count as not saved. The typed text stays in the field, marked, and m_project keeps the
    // old record.
    if (!lifecycle || !row || landingOf(*row) != wanted) {
        setUnsaved(true);
        setStatus(StatusEntry{.severity = StatusSeverity::Failure, .text = QStringLiteral("not saved")});
        Q_EMIT settled();
        co_return;
    }
    m_project = *row;
    setUnsaved(false);
    updateOpenButton();
    if (typed.isEmpty()) {
        Q_EMIT settled();
        co_return;
    }
    // The address as the record holds it; spaces around it are no part of it.
    co_await check(trimmed);
}

// Asks each time, without reading or filling the kept answers, so saving the same address again
// sends a new request.
QCoro::Task<> LandingUrlCard::check(QString address)
{
    QPointer self(this);
    setStatus(std::nullopt);
    StatusEntry answer = co_await m_checker(std::move(address));
    if (!self)
        co_return;
    setStatus(std::move(answer));
    Q_EMIT settled();
}

std::optional<QString> LandingUrlCard::status() const
{
    return m_status ? std::optional(statusText::shown(*m_status)) : std::nullopt;
}

void LandingUrlCard::setStatus(std::optional<StatusEntry> entry)
{
    // Set first, since status() below builds the label's text from it.
    m_status = std::move(entry);
    m_statusLabel->setVisible(m_status.has_value());
    m_statusLabel->setText(status().value_or(QString()));
    // Green is for success alone; every other severity shows red.
    m_statusLabel->color(m_status && m_status->severity == StatusSeverity::Success ? Color::systemGreen()
                                                                                   : Color::systemRed());
}

void LandingUrlCard::setUnsaved(bool unsaved)
{
    // Runs on each keystroke, so the field is marked anew only when the state changes.
    if (m_unsaved == unsaved)
        return;
    m_unsaved = unsaved;
    UnsavedField::mark(*m_field, unsaved, QStringLiteral("Not saved — the project's record did not take this address"));
}

void LandingUrlCard::updateOpenButton()
{
    // The button opens the stored address, not the typed one, so the stored one must be present
    // and valid. An emptied field hides the button even before the removal is saved.
    const QUrl stored(storedAddress(), QUrl::StrictMode);
    m_openButton->setVisible(!storedAddress().isEmpty() && stored.isValid() && !m_field->text().isEmpty());
}

} // namespace tavrin

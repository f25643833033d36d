/*
 * Lets the user choose what is pushed to the display, store or remove the webhook, allow calendar
 * access and see a preview. The build methods run once and create the widgets; the show methods
 * can run at any time and write the current members and service state into them. Control handlers
 * change m_prefs and call savePrefs(), which stores it and redraws what depends on it. Keyring and
 * agenda are read by detached coroutines that update the pane when they resume. Changes in the
 * store or the service come in through signals and watchers and lead to the same show methods.
 */
#include "Tavrin/Display/Views/Trmnl/TrmnlSettingsPane.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/Display/AgendaSources.h"
#include "Tavrin/Display/DisplayInputs.h"
#include "Tavrin/Display/Trmnl/TrmnlFields.h"
#include "Tavrin/Display/Trmnl/TrmnlLog.h"
#include "Tavrin/Display/Trmnl/TrmnlPaneRules.h"
#include "Tavrin/Display/Trmnl/TrmnlService.h"
#include "Tavrin/Display/Trmnl/TrmnlWebhook.h"
#include "Tavrin/Display/Views/Trmnl/TrmnlSettingsSection.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/ReadModel/FocusReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Formatters.h"
#include "common/PlatformText.h"
#include "common/StatusText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Starts hidden, so that an empty message takes no room; showMessage() or showCalendar() decides
// later when it appears.
KitLabel* redNote(QWidget* parent)
{
    auto* label = new KitLabel(QString(), parent);
    label->style(TextStyle::caption).color(Color::systemRed()).wrapping();
    label->hide();
    return label;
}

// Empties a layout, nested ones included, but keeps the layout itself for refilling. Widgets go
// through deleteLater because the rows are often rebuilt from a signal of a button inside them: a
// click on an arrow reaches this by way of savePrefs() and showBlocks(), and deleting the sender
// at once would pull it away under its own signal.
void clear(QLayout& layout)
{
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        else if (QLayout* inner = item->layout())
            clear(*inner);
        // For a widget this frees only the layout's wrapper. For a nested layout the item is the
        // layout itself, already emptied by the recursion.
        delete item;
    }
}

// Shows the widgets of rows just built at once. A layout shows a widget added to a shown pane
// only later, and a layout pass in between lays the pane out without the rows: the pane shrinks
// for a moment, and a scroll area scrolled down to its foot keeps the smaller offset.
void showBuilt(QLayout& layout)
{
    for (int index = 0; index < layout.count(); ++index) {
        QLayoutItem* item = layout.itemAt(index);
        if (QWidget* widget = item->widget())
            widget->show();
        else if (QLayout* inner = item->layout())
            showBuilt(*inner);
    }
}

// A focused control that is disabled hands the focus on to the next one, and the scroll area
// around the pane scrolls to that one: the pane takes the focus instead, and the view stays. The
// window is asked, not the application: a window the click reached before the window manager
// activated it has its focus widget all the same.
void enableInPlace(QWidget& control, QWidget& pane, bool enabled)
{
    if (!enabled && control.window()->focusWidget() == &control)
        pane.setFocus(Qt::OtherFocusReason);
    control.setEnabled(enabled);
}

void showMessage(KitLabel& label, const std::optional<QString>& text)
{
    label.setText(text.value_or(QString()));
    label.setVisible(text.has_value());
}

// The symbol in the button's text colour, greyed as the palette greys a disabled button's text.
QIcon arrowIcon(const QString& symbol, const QWidget& button)
{
    // Both colours are read when the icon is made, so a later change of palette shows once the
    // rows are built again.
    const QPalette& palette = button.palette();
    QIcon icon(
        Icons::pixmap(symbol, 14, palette.color(QPalette::Active, QPalette::ButtonText), button.devicePixelRatioF()));
    // Without a pixmap of its own for the disabled state, Qt would derive one from the normal
    // pixmap, and its grey need not match the text's.
    icon.addPixmap(
        Icons::pixmap(symbol, 14, palette.color(QPalette::Disabled, QPalette::ButtonText), button.devicePixelRatioF()),
        QIcon::Disabled);
    return icon;
}

// The callers connect to the box only after this returns, so setting its first state cannot run a
// handler that saves.
QCheckBox* quietBox(const QString& text, bool on)
{
    auto* box = new QCheckBox(text);
    paneParts::show(*box, on);
    return box;
}

QString refusedText()
{
    return QStringLiteral("Not allowed. Put iCalendar files into Tavrin's calendars folder, then allow again.");
}

} // namespace

// Builds every part before connecting and refreshing, because the show methods use the widgets
// without checking for null. Whether a webhook is stored is not asked here but when the pane is
// shown, as the answer comes asynchronously.
TrmnlSettingsPane::TrmnlSettingsPane(WibbeltStore& store, TrmnlService& service, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_service(service),
      m_prefs(TrmnlPreferences::load()),
      m_calendarAllowed(AgendaSources::accessGranted())
{
    auto* pane = new QVBoxLayout(this);
    pane->setSpacing(16);
    pane->addWidget(paneParts::title(trmnlSettings::section()));
    buildWebhookPart(*pane);
    pane->addWidget(paneParts::divider());
    buildFocusPart(*pane);
    pane->addWidget(paneParts::divider());
    buildBlocksPart(*pane);
    pane->addWidget(paneParts::divider());
    buildPreviewPart(*pane);
    pane->addStretch(1);
    connect(&m_service, &TrmnlService::stateChanged, this, [this] {
        showSend();
        showPreview();
    });
    // Steering and focus list are watched separately, and either one can change the rows as well
    // as the previewed texts. The focus buttons rely on this: they give the order and leave the
    // redrawing to the watchers.
    watchSteering(m_store, this, [this] {
        showFocus();
        showPreview();
    });
    watchFocusList(m_store, this, [this] {
        showFocus();
        showPreview();
    });
    refresh();
}

void TrmnlSettingsPane::buildWebhookPart(QVBoxLayout& pane)
{
    pane.addWidget(paneParts::note(QStringLiteral(
        "Choose what Tavrin sends to your TRMNL private plugin. Your selected information is sent to TRMNL. The "
        "screen can remain visible after the Mac goes offline.")));
    m_enabled = new QCheckBox(QStringLiteral("Send to TRMNL every 15 minutes"));
    liveReachArea::consent(m_enabled); // pushes the chosen information to the display's service
    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) {
        m_prefs.enabled = on;
        savePrefs();
    });
    pane.addWidget(m_enabled);
    // The private address is the key to the display: the field with its Save and Remove.
    auto* webhookRow = new QWidget;
    liveReachArea::secret(webhookRow);
    auto* row = new QHBoxLayout(webhookRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_webhook = new QLineEdit;
    // Password echo keeps the address from being read off the screen while it is typed or pasted.
    m_webhook->setEchoMode(QLineEdit::Password);
    m_webhook->setMinimumWidth(160);
    m_webhook->setAccessibleName(QStringLiteral("Webhook URL"));
    m_save = new QPushButton(QStringLiteral("Save"));
    m_remove = new QPushButton(QStringLiteral("Remove"));
    row->addWidget(m_webhook, 1);
    row->addWidget(m_save);
    row->addWidget(m_remove);
    pane.addWidget(webhookRow);
    // Save follows only whether there is text. Whether the text is a valid address is checked on
    // the click, so a half-typed address raises no error.
    connect(m_webhook, &QLineEdit::textChanged, this,
            [this] { enableInPlace(*m_save, *this, !m_webhook->text().isEmpty()); });
    connect(m_save, &QPushButton::clicked, this, &TrmnlSettingsPane::saveWebhook);
    connect(m_remove, &QPushButton::clicked, this, &TrmnlSettingsPane::removeWebhook);
    m_keyMessage = redNote(this);
    pane.addWidget(m_keyMessage);
    pane.addWidget(paneParts::note(QStringLiteral(
        "Use a private plugin with the Webhook strategy. Sessions currently covers Claude Code. Today shows due "
        "to-dos. A sent update is not proof that the device has refreshed.")));
}

void TrmnlSettingsPane::buildFocusPart(QVBoxLayout& pane)
{
    pane.addWidget(paneParts::headline(QStringLiteral("Focus")));
    pane.addWidget(paneParts::note(QStringLiteral(
        "Up to three of your projects In Progress. Mark a project In Progress on its page first. Free places on "
        "the display can fill from In Progress, open sessions first; that changes nothing on the projects.")));
    m_automatic = new QCheckBox(QStringLiteral("Fill free places automatically"));
    connect(m_automatic, &QCheckBox::toggled, this, [this](bool on) {
        // Only the user's choice is written here; showFocus() reads the setting through
        // automaticFocusOn(), which is also what the keypad asks.
        m_prefs.automaticFocus = on;
        savePrefs();
    });
    pane.addWidget(m_automatic);
    m_focusRows = new QVBoxLayout;
    pane.addLayout(m_focusRows);
    m_search = new QLineEdit;
    m_search->setPlaceholderText(QStringLiteral("Find a project"));
    m_search->setAccessibleName(QStringLiteral("Find a project"));
    pane.addWidget(m_search);
    m_setFocus = new QPushButton(QStringLiteral("Set Focus"));
    auto* menu = new QMenu(m_setFocus);
    m_setFocus->setMenu(menu);
    // The candidates are built each time the menu opens, narrowed by the search text.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Building on opening means the list reflects the search text, the focus list and the
        // clock of that moment. Clearing first removes the actions of the last opening, which
        // would otherwise pile up.
        menu->clear();
        const FocusReading* focus = ProjectReadModel::find<FocusReading>(m_store);
        const QDateTime now = steeringNow(m_store);
        const std::vector<SteeringItem> inProgress = focus ? focus->inProgressRows(now) : std::vector<SteeringItem>();
        const QStringList paths = focus ? focus->focusPaths() : QStringList();
        for (const SteeringItem& row : TrmnlPaneRules::focusCandidates(inProgress, paths, m_search->text())) {
            // The id is copied because the row belongs to a list that is gone by the time the
            // action is triggered.
            const QUuid id = row.id;
            menu->addAction(row.name, this, [this, id] {
                // The order may be unset, in which case choosing a project does nothing.
                if (const auto& setFocus = m_service.orders().setFocus)
                    setFocus(id, true);
            });
        }
    });
    pane.addWidget(m_setFocus, 0, Qt::AlignLeft);
    pane.addWidget(paneParts::note(QStringLiteral("Search by project name to narrow the list.")));
}

void TrmnlSettingsPane::buildBlocksPart(QVBoxLayout& pane)
{
    pane.addWidget(paneParts::headline(QStringLiteral("Blocks and order")));
    pane.addWidget(paneParts::note(QStringLiteral("Focus and This Computer have fixed places. The first two enabled "
                                                  "blocks below them appear in the lower row.")));
    // Stays empty here; showBlocks() fills it and fills it again after each change.
    m_blockRows = new QGridLayout;
    m_blockRows->setVerticalSpacing(4);
    m_blockRows->setHorizontalSpacing(12);
    pane.addLayout(m_blockRows);
    auto* calendar = new QHBoxLayout;
    calendar->setSpacing(10);
    m_calendarNote = paneParts::note(QString());
    m_allowCalendar = new QPushButton(QStringLiteral("Allow Calendar Access"));
    liveReachArea::consent(m_allowCalendar); // lets the display's service read the calendar
    m_calendarRefused = redNote(this);
    m_calendarRefused->setText(refusedText());
    connect(m_allowCalendar, &QPushButton::clicked, this, &TrmnlSettingsPane::askCalendar);
    calendar->addWidget(m_calendarNote, 1);
    calendar->addWidget(m_allowCalendar);
    calendar->addWidget(m_calendarRefused);
    pane.addLayout(calendar);
    m_calendarLeftOut = paneParts::note(QString());
    m_calendarLeftOut->setAccessibleName(QStringLiteral("Left out of Next Up"));
    pane.addWidget(m_calendarLeftOut);
}

void TrmnlSettingsPane::buildPreviewPart(QVBoxLayout& pane)
{
    pane.addWidget(paneParts::headline(QStringLiteral("Preview")));
    m_previewRows = new QVBoxLayout;
    m_previewRows->setSpacing(4);
    pane.addLayout(m_previewRows);
    auto* send = new QHBoxLayout;
    m_sendNow = new QPushButton(QStringLiteral("Send Now"));
    m_sentAt = new KitLabel;
    // The outcome of a push stands beside the button, where the eye is after pressing it: the
    // pane scrolls, and a line below could lie out of sight.
    m_pushMessage = redNote(this);
    send->addWidget(m_sendNow);
    send->addWidget(m_sentAt);
    send->addWidget(m_pushMessage, 4); // the room of the row, so that it wraps only when it must
    send->addStretch(1);
    pane.addLayout(send);
    connect(m_sendNow, &QPushButton::clicked, this, [this] {
        m_service.send(); // detached: the service's state shows its course
    });
}

// Runs each time the pane appears, so a webhook stored or removed elsewhere in the meantime is
// noticed. The calendars are read only with access granted.
void TrmnlSettingsPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    checkWebhook();
    if (m_calendarAllowed)
        readAgenda();
}

// Draws everything from what is already known; it does not ask the keyring or read the calendars,
// and those answers trigger their own redraws.
void TrmnlSettingsPane::refresh()
{
    showWebhook();
    showFocus();
    showBlocks();
    showCalendar();
    showPreview();
    showSend();
}

// Turns the result of a write into a plain yes or no and passes a failure on to the store, with
// `what` naming the thing that was not saved. The caller still has to bring its own members back
// in line.
bool TrmnlSettingsPane::saved(const QString& what, const Result<void>& written)
{
    if (!written)
        m_store.reportFailure(lcTrmnl(), statusText::notSavedPhrase(what, written.error()));
    return written.ok();
}

// Expects m_prefs to hold the change already. The focus part is redrawn only after a failure, when
// its box has to return to the stored value. showBlocks() replaces the very rows whose handlers
// call this, so such a handler must not use its row's widgets afterwards.
void TrmnlSettingsPane::savePrefs()
{
    // What could not be stored is not kept on the pane either: it shows what is stored.
    if (!saved(QStringLiteral("Display settings"), m_prefs.save())) {
        m_prefs = TrmnlPreferences::load();
        showFocus();
    }
    showWebhook();
    showBlocks();
    showPreview();
}

// Asks the keyring without blocking the window. The lambda captures nothing and gets the pane and
// service as parameters: parameters are copied into the coroutine, while captures would vanish
// with the lambda when this method returns. The pane may be closed during the wait, so the
// QPointer is checked before anything is touched. The save, remove and agenda coroutines are built
// the same way.
void TrmnlSettingsPane::checkWebhook()
{
    auto check = [](QPointer<TrmnlSettingsPane> self, TrmnlService* service) -> QCoro::Task<> {
        QCoro::Task<bool> reading = service->hasWebhook();
        const bool stored = co_await reading;
        if (!self)
            co_return;
        self->m_hasWebhook = stored;
        self->showWebhook();
        self->showSend();
    };
    check(QPointer(this), &m_service);
}

// Checks the address before anything is stored, so a mistyped one leaves the saved webhook
// untouched and the text in the field to be corrected. The host comes from the current endpoint,
// or is the service's own when there is none.
void TrmnlSettingsPane::saveWebhook()
{
    const std::optional<TrmnlEndpoint> endpoint = TrmnlPolicy::current();
    const QString host = endpoint ? endpoint->host : TrmnlPolicy::serviceHost();
    if (!TrmnlWebhook::validURL(m_webhook->text(), host)) {
        m_keyError = QStringLiteral("Enter a valid TRMNL private plugin webhook URL.");
        showWebhook();
        return;
    }
    auto save = [](QPointer<TrmnlSettingsPane> self, TrmnlService* service, QString text) -> QCoro::Task<> {
        QCoro::Task<bool> saving = service->saveWebhook(text);
        const bool saved = co_await saving;
        if (!self)
            co_return;
        if (saved) {
            // Clearing the field takes the address off the pane and, through textChanged, disables
            // Save. After a failure the text stays, so the user can try again without pasting it
            // anew.
            self->m_webhook->clear();
            self->m_hasWebhook = true;
            self->m_keyError.reset();
        } else {
            self->m_keyError = QStringLiteral("Could not save the webhook in the keyring.");
        }
        self->showWebhook();
        self->showSend();
    };
    // Matches the check above, which ignores white space around the address: text pasted with a
    // space at the end passes and is handed on without it.
    save(QPointer(this), &m_service, m_webhook->text().trimmed());
}

// Once the webhook is gone, the regular push is switched off too and that is stored. If storing
// fails, the pane falls back to the saved settings. A failed removal changes neither m_hasWebhook
// nor the settings and only shows the error.
void TrmnlSettingsPane::removeWebhook()
{
    auto remove = [](QPointer<TrmnlSettingsPane> self, TrmnlService* service) -> QCoro::Task<> {
        QCoro::Task<bool> removing = service->removeWebhook();
        const bool removed = co_await removing;
        if (!self)
            co_return;
        if (removed) {
            self->m_hasWebhook = false;
            self->m_prefs.enabled = false;
            if (!self->saved(QStringLiteral("Display settings"), self->m_prefs.save()))
                self->m_prefs = TrmnlPreferences::load();
            self->m_keyError.reset();
        } else {
            self->m_keyError = QStringLiteral("Could not remove the webhook from the keyring.");
        }
        self->showWebhook();
        self->showSend();
    };
    remove(QPointer(this), &m_service);
}

void TrmnlSettingsPane::askCalendar()
{
    // Set even if access is refused: showCalendar() uses it to tell a refusal from a question not
    // yet asked.
    m_calendarAsked = true;
    const Result<void> granted = AgendaSources::grantAccess();
    m_calendarAllowed = saved(QStringLiteral("Calendar access"), granted);
    m_calendarRefused->setText(
        granted ? refusedText() : statusText::notSavedPhrase(QStringLiteral("Calendar access"), granted.error()));
    // Without access, appointments read earlier must not stay in the preview. With access, the
    // redraw below shows what is known now, and readAgenda() redraws again when the appointments
    // arrive.
    if (m_calendarAllowed)
        readAgenda();
    else
        m_agenda.reset();
    m_agendaLeftOut.clear();
    showCalendar();
    showPreview();
}

// Takes the time from the store's clock at the moment of the call, not when the answer arrives.
// Appointments and notes are replaced together, so the notes on what was left out belong to the
// appointments previewed.
void TrmnlSettingsPane::readAgenda()
{
    auto read = [](QPointer<TrmnlSettingsPane> self, TrmnlService* service, QDateTime now) -> QCoro::Task<> {
        QCoro::Task<AgendaReading> reading = service->upcoming(now);
        AgendaReading read = co_await reading;
        if (!self)
            co_return;
        self->m_agenda = std::move(read.appointments);
        self->m_agendaLeftOut = std::move(read.notes);
        self->showCalendar();
        self->showPreview();
    };
    read(QPointer(this), &m_service, m_store.now());
}

void TrmnlSettingsPane::showWebhook()
{
    paneParts::show(*m_enabled, m_prefs.enabled);
    // Regular sending can be switched only with a webhook stored; without one the box still shows
    // the saved setting but is greyed.
    m_enabled->setEnabled(m_hasWebhook);
    m_webhook->setPlaceholderText(m_hasWebhook ? QStringLiteral("Webhook saved in the keyring")
                                               : QStringLiteral("Private plugin webhook URL"));
    // Depends on the typed text and not on m_hasWebhook, so a stored address can be replaced
    // without removing it first.
    enableInPlace(*m_save, *this, !m_webhook->text().isEmpty());
    m_remove->setVisible(m_hasWebhook);
    showMessage(*m_keyMessage, m_keyError);
}

// Rebuilds one line for each focused project. Without a focus reading there are no lines, and Set
// Focus is disabled.
void TrmnlSettingsPane::showFocus()
{
    paneParts::show(*m_automatic, m_prefs.automaticFocusOn());
    clear(*m_focusRows);
    const FocusReading* focus = ProjectReadModel::find<FocusReading>(m_store);
    const QDateTime now = steeringNow(m_store);
    const std::vector<SteeringItem> focused = focus ? focus->focusRows(now) : std::vector<SteeringItem>();
    for (const SteeringItem& row : focused) {
        auto* line = new QHBoxLayout;
        line->addWidget(new KitLabel(row.name), 1);
        auto* remove = new QPushButton(QStringLiteral("Remove Focus"));
        const QUuid id = row.id;
        connect(remove, &QPushButton::clicked, this, [this, id] {
            if (const auto& setFocus = m_service.orders().setFocus)
                setFocus(id, false);
        });
        line->addWidget(remove);
        m_focusRows->addLayout(line);
    }
    showBuilt(*m_focusRows);
    const bool anyInProgress = focus && !focus->inProgressRows(now).empty();
    // Needs a free place and something to put there: with two focused projects and one in progress
    // the button is enabled, with three focused it is not, however many are in progress.
    m_setFocus->setEnabled(focused.size() < 3 && anyInProgress);
}

// Rebuilds the grid in the order of m_prefs.order, one row per block: column 0 shows or hides it,
// column 1 drops names, columns 2 and 3 move it up and down. The handlers capture the block and
// not its row, so they do not depend on where it stands.
void TrmnlSettingsPane::showBlocks()
{
    clear(*m_blockRows);
    for (int index = 0; index < int(m_prefs.order.size()); ++index) {
        const TrmnlBlock block = m_prefs.order[std::size_t(index)];
        const QString title = PlatformText::onControl(TrmnlBlocks::title(block));
        QCheckBox* shown = quietBox(title, !m_prefs.hidden.contains(block));
        connect(shown, &QCheckBox::toggled, this, [this, block](bool on) {
            if (on)
                m_prefs.hidden.remove(block);
            else
                m_prefs.hidden.insert(block);
            savePrefs();
        });
        QCheckBox* discreet = quietBox(QStringLiteral("No names"), m_prefs.discreet.contains(block));
        discreet->setAccessibleName(QStringLiteral("No names in ") + title);
        // A hidden block sends nothing whose names could matter, so the box is greyed; the stored
        // choice remains and returns when the block is shown again.
        discreet->setEnabled(TrmnlBlocks::namesApply(block) && !m_prefs.hidden.contains(block));
        connect(discreet, &QCheckBox::toggled, this, [this, block](bool on) {
            if (on)
                m_prefs.discreet.insert(block);
            else
                m_prefs.discreet.remove(block);
            savePrefs();
        });
        m_blockRows->addWidget(shown, index, 0);
        m_blockRows->addWidget(discreet, index, 1);
        int column = 2;
        // -1 builds the up arrow first, 1 the down arrow, so column starts at 2 and ends at 4.
        // canMove() greys a move that the order does not allow.
        for (const int offset : {-1, 1}) {
            auto* move = new QToolButton;
            move->setIcon(arrowIcon(offset < 0 ? QStringLiteral("arrow.up") : QStringLiteral("arrow.down"), *move));
            const QString help = QStringLiteral("Move ") + title
                + (offset < 0 ? QStringLiteral(" up") : QStringLiteral(" down"));
            move->setToolTip(help);
            move->setAccessibleName(help);
            move->setEnabled(TrmnlPaneRules::canMove(m_prefs.order, block, offset));
            connect(move, &QToolButton::clicked, this, [this, block, offset] {
                m_prefs.order = TrmnlPaneRules::moved(m_prefs.order, block, offset);
                savePrefs();
            });
            m_blockRows->addWidget(move, index, column++);
        }
    }
    // The empty fifth column takes the spare width and keeps the controls together on the left.
    m_blockRows->setColumnStretch(4, 1);
    showBuilt(*m_blockRows);
}

// Tells three states apart: access granted, not yet asked, and asked but refused. The button shows
// only in the second and the red note only in the third, so they are never visible together. Notes
// on what was left out need access and at least one entry.
void TrmnlSettingsPane::showCalendar()
{
    m_calendarNote->setText(
        m_calendarAllowed ? QStringLiteral("Next Up reads your calendars: the next three appointments within 12 "
                                           "hours, with times and titles. Turn on No names to send only the count.")
                          : QStringLiteral("Next Up shows your next appointments, early enough for the slow "
                                           "display. It needs calendar access."));
    m_allowCalendar->setVisible(!m_calendarAllowed && !m_calendarAsked);
    m_calendarRefused->setVisible(!m_calendarAllowed && m_calendarAsked);
    m_calendarLeftOut->setText(m_agendaLeftOut.join(u'\n'));
    m_calendarLeftOut->setVisible(m_calendarAllowed && !m_agendaLeftOut.isEmpty());
}

// Builds the fields from m_prefs, the store and the last agenda, so callers must update those
// members first. It runs on many signals, most of which leave the texts as they are; the
// comparison below makes such calls cheap and keeps the rows from flickering.
void TrmnlSettingsPane::showPreview()
{
    const QDateTime now = m_store.now();
    const TrmnlFields::Fields fields = TrmnlFields::build(m_prefs, DisplayInputs::read(m_store, m_prefs, now), now,
                                                          std::nullopt, m_agenda, LocalCalendar::current());
    const TrmnlPaneRules::Preview preview = TrmnlPaneRules::preview(fields);
    // Rows built again for the same texts would only be drawn again.
    if (preview == m_shownPreview)
        return;
    m_shownPreview = preview;
    clear(*m_previewRows);
    // Lines without a value are skipped, so the preview has no gaps for them.
    for (const std::optional<QString>& line : {preview.focus, preview.nextUp, preview.limits}) {
        if (!line)
            continue;
        auto* label = new KitLabel(*line);
        label->style(TextStyle::caption).wrapping();
        m_previewRows->addWidget(label);
    }
    for (const auto& [title, value] : preview.sections) {
        auto* row = new QHBoxLayout;
        auto* heading = new KitLabel(title);
        heading->style(TextStyle::caption);
        // One fixed width for all headings lines the values up in a column, though each row has a
        // layout of its own.
        heading->setFixedWidth(150);
        auto* text = new KitLabel(value);
        text->style(TextStyle::caption).wrapping();
        row->addWidget(heading, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        m_previewRows->addLayout(row);
    }
    showBuilt(*m_previewRows);
}

// Reads sending, last time and error afresh from the service on each call. The time and the error
// are shown independently, so neither hides the other.
void TrmnlSettingsPane::showSend()
{
    m_sendNow->setText(m_service.sending() ? QStringLiteral("Sending…") : QStringLiteral("Send Now"));
    // A press on Send Now usually leaves the focus on the button that is then disabled, which is
    // the case enableInPlace() keeps from scrolling the pane.
    enableInPlace(*m_sendNow, *this, !m_service.sending() && m_hasWebhook);
    const std::optional<QDateTime> sent = m_service.lastSent();
    m_sentAt->setText(sent ? QStringLiteral("Sent to TRMNL at ") + formatters::shortTime(*sent) : QString());
    m_sentAt->setVisible(sent.has_value());
    showMessage(*m_pushMessage, m_service.error());
}

} // namespace tavrin

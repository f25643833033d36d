/*
 * Draws the permission report and carries out what its buttons ask. The store holds the report,
 * and permissionsChanged leads to refresh(), which redraws the texts, tiles and rows; the page
 * itself keeps only the open folds, the status line and the pending question. A button press
 * arrives in runAction() as a row key and action text, is resolved against the current report and
 * ends in a fold, a settings page or a question. Nothing is revoked before that question is
 * confirmed.
 */
#include "Tavrin/Hygiene/Views/FreigabenPage.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/FlowLayout.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Hygiene/FreigabenServices.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/Views/HygienePageFrame.h"
#include "Tavrin/Hygiene/Views/HygieneProse.h"
#include "Tavrin/Hygiene/Views/HygieneTexts.h"
#include "Tavrin/Hygiene/Views/SecurityPanes.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tavrin {

namespace {

// Revoking one app after another: each ends with its own rescan before the next begins.
QCoro::Task<> revokeEach(QPointer<HygieneStore> hygiene, std::vector<Freigaben::App> apps)
{
    // The apps are held by value, so they outlive the page and the question across each co_await.
    // The store is not owned, hence the check before every app: if it is destroyed in between, the
    // remaining apps are skipped.
    for (const Freigaben::App& app : apps) {
        if (!hygiene)
            co_return;
        QStringList services;
        for (const Freigaben::Grant& grant : app.grants)
            services << grant.service;
        co_await hygiene->revokeFreigaben(app, services);
    }
}

} // namespace

FreigabenPage::FreigabenPage(WibbeltStore& store, HygieneStore& hygiene, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_hygiene(hygiene),
      m_check(new LinkButton(QStringLiteral("Check"))),
      m_tiles(new QWidget),
      m_unreadable(hygieneProse(PlatformText::shown(QStringLiteral(
          "App permissions live in the desktop’s permission store, which Tavrin reads over the session bus. It did "
          "not answer — check that the desktop portal runs, then choose “Check Again”.")))),
      m_closing(hygieneProse(QStringLiteral(
          "“Revoke…” asks first. Then Tavrin takes the permission back where it is kept, in the permission "
          "store or your Flatpak override of the app; the app asks again next time. An override made for every "
          "user is an administrator’s to change; for anything else it cannot take back, the desktop’s settings "
          "page opens. Tavrin leaves the system’s own apps alone."))),
      m_list(new RowListView)
{
    setObjectName(QStringLiteral("freigabenPage"));
    m_list->fitRows();
    // The tiles wrap onto a second line where the column is narrow.
    auto* tileRow = new FlowLayout(8, m_tiles);
    tileRow->setContentsMargins(0, 0, 0, 0);
    // The buttons are made once and without text; showTiles() fills them from each report. Their
    // number must match both the panes below and the tiles from FreigabenRows::tiles().
    for (int i = 0; i < 4; ++i) {
        auto* tile = new QPushButton;
        tile->setFlat(true);
        tile->setCursor(Qt::PointingHandCursor);
        tileRow->addWidget(tile);
        m_tileButtons.push_back(tile);
    }
    const HygienePageFrame frame = hygienePageFrame(*this, QStringLiteral("App Permissions"), m_check);
    m_page = frame.page;
    frame.column->addWidget(m_tiles);
    frame.column->addWidget(m_unreadable);
    frame.column->addWidget(m_list);
    frame.column->addWidget(m_closing);

    // Matched to the tiles by position: firewall, encryption, Secure Boot, AppArmor. The last two
    // share one pane. Reordering FreigabenRows::tiles() without this list would make a tile open
    // the wrong settings.
    const std::vector<QUrl> panes = {securityPanes::firewall(), securityPanes::fileVault(), securityPanes::security(),
                                     securityPanes::security()};
    // The pane is captured by value because the vector is gone once the constructor returns.
    for (size_t i = 0; i < m_tileButtons.size(); ++i)
        connect(m_tileButtons[i], &QPushButton::clicked, this,
                [this, pane = panes[i]] { securityPanes::open(m_store, pane); });
    connect(m_check, &LinkButton::clicked, this, [this] { m_hygiene.scanFreigaben(); });
    connect(m_list, &RowListView::actionChosen, this, &FreigabenPage::runAction);
    m_list->markRowsShowOnly(); // a row only shows; its buttons act
    connect(&hygiene, &HygieneStore::permissionsChanged, this, &FreigabenPage::refresh);
    // Comes last because it writes to m_page and the tile buttons, which are only set further up.
    refresh();
}

void FreigabenPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A report already in the store is shown as it is, however old; a new check then takes the
    // "Check" button.
    if (!m_hygiene.state().freigaben)
        m_hygiene.scanFreigaben();
}

FreigabenRows::Inputs FreigabenPage::inputs() const
{
    return {m_hygiene.state().freigaben, m_open, m_hygiene.peers().home, m_hygiene.now()};
}

void FreigabenPage::refresh()
{
    const HygieneState& state = m_hygiene.state();
    const FreigabenRows::Inputs shown = inputs();
    const std::optional<Freigaben::Report>& report = state.freigaben;
    m_when = HygieneTexts::checkedLine(report ? std::optional(report->checkedAt) : std::nullopt,
                                       state.freigabenScanning, shown.now);
    m_page->setWhen(m_when);
    m_page->setMeta(FreigabenRows::meta(report, shown.now));
    showCheck(*m_check, report.has_value(), state.freigabenScanning);
    // Before the first report the tiles and the closing text stay hidden. The notice about the
    // permission store needs a report that says it was unreadable, so a missing report does not
    // raise it.
    m_tiles->setVisible(report.has_value());
    m_unreadable->setVisible(report && !report->readable);
    m_closing->setVisible(report.has_value());
    if (report)
        showTiles(report->status);
    m_list->rows().setRows(FreigabenRows::rows(shown));
}

void FreigabenPage::showTiles(const Freigaben::Status& status)
{
    const std::vector<FreigabenRows::Tile> tiles = FreigabenRows::tiles(status);
    // Bounded by both lists, so a difference in length leaves buttons unfilled or tiles undrawn
    // instead of reading past the end.
    for (size_t i = 0; i < tiles.size() && i < m_tileButtons.size(); ++i) {
        QPushButton* button = m_tileButtons[i];
        button->setObjectName(QStringLiteral("tile:") + tiles[i].title);
        button->setText(tiles[i].title + u' ' + tiles[i].state + u'\n' + tiles[i].hint);
        // Red is kept for a protection known to be off. An unknown one has off unset and looks
        // like one that is on, apart from its text.
        button->setStyleSheet(tiles[i].off ? QStringLiteral("QPushButton { border: 1px solid rgba(255,59,48,128); "
                                                            "border-radius: 10px; padding: 10px; color: #ff3b30; "
                                                            "text-align: left; }")
                                           : QStringLiteral("QPushButton { border: 1px solid rgba(128,128,128,31); "
                                                            "border-radius: 10px; padding: 10px; text-align: left; }"));
    }
}

void FreigabenPage::runAction(const QString& key, const QString& action)
{
    const FreigabenRows::Inputs shown = inputs();
    // Group rows are handled before the action is looked at, since their one button only folds:
    // "grp:" is cut off and the rest is the service.
    if (key.startsWith(u"grp:")) {
        const QString service = key.mid(4);
        // remove() reports whether the service was in the set, so one press closes an open group
        // and the next opens it. The set holds services, not rows, so folds survive a rescan.
        if (!m_open.remove(service))
            m_open.insert(service);
        refresh();
        return;
    }
    // The key is taken from a section built with the same id, so the comparison follows whatever
    // form ListRow gives section keys.
    if (key == ListRow::section(QStringLiteral("gone"), {}).key && action == FreigabenRows::revokeAll) {
        if (shown.report)
            confirmAll(FreigabenRows::goneToRevoke(*shown.report));
        return;
    }
    // Resolved against the report of this moment, not the one the row was drawn from. An app that
    // has left the list since then gives no target, and the press does nothing.
    const std::optional<FreigabenRows::Target> target = FreigabenRows::target(shown, key);
    if (!target)
        return;
    if (action == FreigabenRows::openSettings)
        securityPanes::open(m_store, Freigaben::settingsURL(target->services.value(0)));
    else if (action == FreigabenRows::revokeOne && target->app.revocable())
        confirm(*target);
}

// Taking permissions back reaches beyond the program: Return cancels.
void FreigabenPage::confirm(const FreigabenRows::Target& target)
{
    // One question at a time. m_question is a QPointer, so it turns null by itself when the
    // question's widget is destroyed, and the next press can ask again.
    if (m_question)
        return;
    const FreigabenRows::Question asked = FreigabenRows::question(target.app, target.services);
    // The target is copied into the callback, so what gets revoked is what the question named,
    // even if a scan replaces the report while it is open.
    m_question = Confirmation::askThen(
        *this,
        {.title = asked.message, .message = asked.detail, .confirm = QStringLiteral("Revoke"), .cancelByDefault = true},
        [this, target] { m_hygiene.revokeFreigaben(target.app, target.services); });
}

void FreigabenPage::confirmAll(const std::vector<Freigaben::App>& apps)
{
    if (m_question || apps.empty())
        return;
    const FreigabenRows::Question asked = FreigabenRows::questionAll(apps);
    // revokeEach() gets its own copies of the pointer and the apps, so it does not depend on the
    // page or this callback. The returned task is dropped on purpose of running on: a QCoro task
    // starts at once and continues without its Task object.
    m_question = Confirmation::askThen(
        *this,
        {.title = asked.message, .message = asked.detail, .confirm = QStringLiteral("Revoke"), .cancelByDefault = true},
        [hygiene = QPointer(&m_hygiene), apps] { revokeEach(hygiene, apps); });
}

} // namespace tavrin

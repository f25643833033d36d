/*
 * Builds the autostart page and keeps it in step with the HygieneStore, which owns the report and
 * does the scanning and switching. A scan is started by the Check button or by showEvent(), and
 * the page redraws through refresh() whenever the store emits permissionsChanged. AutostartRows
 * turns the report into rows; a clicked button comes back to runAction() as the row's key and the
 * action's text, and the entry is looked up again in the current report. From there it goes to the
 * desktop opener or the store, with confirmTurnOff() in between when an entry is to be turned off.
 */
#include "Tavrin/Hygiene/Views/AutostartPage.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/Views/AutostartRows.h"
#include "Tavrin/Hygiene/Views/HygienePageFrame.h"
#include "Tavrin/Hygiene/Views/HygieneProse.h"
#include "Tavrin/Hygiene/Views/HygieneTexts.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"

#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

// The frame takes the two buttons, so they are made in the initialiser list. m_page is set only
// from the returned frame, and refresh() writes to it, so that call has to stay last.
AutostartPage::AutostartPage(WibbeltStore& store, HygieneStore& hygiene, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_hygiene(hygiene),
      m_loginItems(new LinkButton(QStringLiteral("Open Autostart Folder"))),
      m_check(new LinkButton(QStringLiteral("Check"))),
      m_intro(hygieneProse(QStringLiteral("Programs that put themselves into the background — during an install, by "
                                          "a tool or by an agent. They start on their own, even if you forgot them "
                                          "long ago."))),
      m_closing(hygieneProse(QStringLiteral("“Turn Off…” switches an entry off for you alone, the way the desktop "
                                            "and systemd expect; the system’s services and files stay as they are. "
                                            "“Show File” takes you to the entry itself."))),
      m_list(new RowListView)
{
    setObjectName(QStringLiteral("autostartPage"));
    m_list->fitRows();
    const HygienePageFrame frame = hygienePageFrame(*this, QStringLiteral("Autostart"), m_check, m_loginItems);
    m_page = frame.page;
    frame.column->addWidget(m_intro);
    frame.column->addWidget(m_list);
    frame.column->addWidget(m_closing);

    // The user's own autostart folder is where this desktop keeps its login items.
    connect(m_loginItems, &LinkButton::clicked, this, [this] {
        m_store.desktop().openFolder(locations::userConfigDir(m_hygiene.peers().home) + QStringLiteral("/autostart"));
    });
    connect(m_check, &LinkButton::clicked, this, [this] { m_hygiene.scanFreigaben(); });
    connect(m_list, &RowListView::actionChosen, this, &AutostartPage::runAction);
    m_list->markRowsShowOnly(); // a row only shows; its buttons act
    connect(&hygiene, &HygieneStore::permissionsChanged, this, &AutostartPage::refresh);
    refresh();
}

QString AutostartPage::when() const
{
    return m_when;
}

void AutostartPage::showEvent(QShowEvent* event)
{
    // As long as there is no report, showing the page asks for a scan. Once one exists, showing
    // the page again starts nothing and a new check is up to the button.
    QWidget::showEvent(event);
    if (!m_hygiene.state().autostart)
        m_hygiene.scanFreigaben();
}

void AutostartPage::refresh()
{
    const HygieneState& state = m_hygiene.state();
    // Read once, so the status line and the 14-day grouping of the rows are worked out from the
    // same moment.
    const QDateTime now = m_hygiene.now();
    m_when = HygieneTexts::checkedLine(state.autostart ? std::optional(state.autostart->checkedAt) : std::nullopt,
                                       state.freigabenScanning, now);
    m_page->setWhen(m_when);
    m_page->setMeta(AutostartRows::meta(state.autostart));
    showCheck(*m_check, state.autostart.has_value(), state.freigabenScanning);
    m_intro->setVisible(state.autostart.has_value());
    m_closing->setVisible(state.autostart.has_value());
    m_list->rows().setRows(AutostartRows::rows(state.autostart, m_hygiene.peers().home, now));
}

// A row's key is its entry's identity; the file is shown by its path's bytes, which name it
// even when they are not UTF-8.
void AutostartPage::runAction(const QString& key, const QString& action)
{
    const std::optional<Autostart::Report>& report = m_hygiene.state().autostart;
    if (!report)
        return;
    // The key is the job's plist value, the same one the rows were built with. The report may have
    // been replaced since the row was drawn, so an entry that is gone is ignored, as is one
    // without a file.
    const auto job = std::ranges::find(report->jobs, key, &Autostart::Job::plist);
    if (job == report->jobs.end() || job->file.isEmpty())
        return;
    // The action arrives as the button's own text, so rows and page must share the constants of
    // AutostartRows. A text that matches none of them does nothing.
    if (action == AutostartRows::showFile)
        m_store.desktop().showFileBytes(job->file);
    else if (action == AutostartRows::turnOff)
        confirmTurnOff(*job);
    else if (action == AutostartRows::turnOn)
        m_hygiene.switchOnAutostart(*job); // detached: it says how it went and checks again
}

// Turning an entry off reaches beyond the program: Return cancels.
void AutostartPage::confirmTurnOff(const Autostart::Job& job)
{
    // One question at a time: m_question is a QPointer, so it turns null by itself when the dialog
    // is destroyed, and only then can the next question open.
    if (m_question)
        return;
    const AutostartRows::Question asked = AutostartRows::turnOffQuestion(job, m_hygiene.peers().home);
    m_question = Confirmation::askThen(*this,
                                       {.title = asked.message,
                                        .message = asked.detail,
                                        .confirm = QStringLiteral("Turn Off"),
                                        .cancelByDefault = true},
                                       [hygiene = QPointer(&m_hygiene), job] {
                                           // The answer can come much later. The job is therefore
                                           // captured as a copy, independent of a report that a
                                           // scan may replace meanwhile, and the store through a
                                           // QPointer in case it is gone by then.
                                           if (hygiene)
                                               hygiene->switchOffAutostart(job); // detached
                                       });
}

} // namespace tavrin

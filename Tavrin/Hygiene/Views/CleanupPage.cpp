/*
 * Shows the traces one project left outside its folder and carries out what is chosen for them.
 * CleanupStore owns the entry; entry() fetches it anew for each redraw and each action, and
 * refresh() runs whenever the store emits cleanupChanged. CleanupRows supplies the texts, the rows
 * and the action names that runAction() compares. Ticking a trace off and removing Docker
 * leftovers go to the store, while links go to the desktop opener and commands to the clipboard.
 */
#include "Tavrin/Hygiene/Views/CleanupPage.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Hygiene/HygieneProjects.h"
#include "Tavrin/Hygiene/Views/CleanupRows.h"
#include "Tavrin/Hygiene/Views/HygieneProse.h"
#include "Tavrin/Lifecycle/CleanupStore.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

// m_allowed is worked out from m_path, not from the parameter, which has been moved from by then;
// this relies on m_path being declared before m_allowed in the class. The answer is settled here
// once and does not follow later changes to the watched folders. refresh() comes last because it
// writes to m_page, which is made in the body.
CleanupPage::CleanupPage(WibbeltStore& store, CleanupStore& cleanup, QString path, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_cleanup(cleanup),
      m_path(std::move(path)),
      m_allowed(CleanupRows::insideWatchFolder(m_path,
                                               HygieneProjects::watchFolderPaths(store.state().config.watchedFolders))),
      m_foreign(hygieneProse(QStringLiteral("Foreign repo — it may not be yours: check only, do not delete."))),
      m_heading(new PageHeading(QStringLiteral("Left behind outside the folder"))),
      m_list(new RowListView),
      m_closing(hygieneProse(QStringLiteral(
          "Tavrin deletes nothing in the cloud itself — it links to the page at the provider. Tick off what is done.")))
{
    setObjectName(QStringLiteral("cleanupPage"));
    m_list->fitRows();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_foreign);
    column->addWidget(m_heading);
    column->addWidget(m_list);
    column->addWidget(m_closing);
    m_page = new DetailPage(QString(), QString(), std::nullopt, content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    connect(&cleanup, &CleanupStore::cleanupChanged, this, &CleanupPage::refresh);
    connect(m_list, &RowListView::actionChosen, this, &CleanupPage::runAction);
    m_list->markRowsShowOnly(); // a row only shows; its buttons act
    refresh();
}

// Null means either that the path was refused or that the store has no entry for it; callers treat
// both alike. The pointer belongs to the store, so it is asked for again each time and not kept in
// a member.
const CleanupEntry* CleanupPage::entry() const
{
    return m_allowed ? m_cleanup.entry(m_path) : nullptr;
}

void CleanupPage::refresh()
{
    // With no entry, the heading, the list and the foreign note are hidden, the rows are emptied
    // and the closing text becomes "All cleared.". This is also how the page ends up if the store
    // drops the entry once its traces are resolved.
    const CleanupEntry* shown = entry();
    const CleanupRows::Page texts = CleanupRows::page(shown, m_path, locations::homeDir());
    m_page->setWhen(texts.when);
    m_page->setTitle(texts.title);
    m_page->setMeta(texts.meta);
    m_foreign->setVisible(shown && shown->foreign);
    m_heading->setVisible(shown);
    m_list->setVisible(shown);
    m_closing->setText(shown ? QStringLiteral("Tavrin deletes nothing in the cloud itself — it links to the page at "
                                              "the provider. Tick off what is done.")
                             : QStringLiteral("All cleared."));
    m_list->rows().setRows(shown ? CleanupRows::traceRows(*shown) : std::vector<ListRow>{});
}

void CleanupPage::runAction(const QString& traceId, const QString& action)
{
    const CleanupEntry* shown = entry();
    if (!shown)
        return;
    // The trace is searched by id in the present entry, since it may have been resolved after the
    // row was drawn; then nothing happens.
    const auto trace = std::ranges::find_if(shown->traces, [&](const CloudTrace& t) { return t.id() == traceId; });
    if (trace == shown->traces.end())
        return;
    // "Done" and "not needed" differ only in their label; both resolve the trace in the store.
    // Link and command are optional, so each is tested before it is dereferenced.
    if (action == CleanupRows::done || action == CleanupRows::notNeeded)
        m_cleanup.resolveCleanup(m_path, traceId);
    else if (action == CleanupRows::open && trace->link)
        m_store.desktop().openAddress(QUrl(*trace->link));
    else if (action == CleanupRows::copyCommand && trace->command)
        QGuiApplication::clipboard()->setText(*trace->command);
    else if (action == CleanupRows::removeDocker)
        askToRemoveDocker(*shown, *trace);
}

// Asks before the store removes anything, and does nothing if the trace has no Docker work. Both
// parameters refer to data of the store that can change while the question is open, so the
// callback takes the project path and the trace id as copies and hands over only those.
void CleanupPage::askToRemoveDocker(const CleanupEntry& shown, const CloudTrace& trace)
{
    const auto question = CleanupRows::dockerQuestion(shown, trace);
    if (!question)
        return;
    // Return cancels: volumes hold data and have no Trash.
    Confirmation::askThen(
        *this,
        {.title = question->message,
         .message = question->detail,
         .confirm = QStringLiteral("Remove"),
         .destructive = true,
         .cancelByDefault = true,
         .icon = QMessageBox::Critical},
        [cleanup = &m_cleanup, path = shown.projectPath, id = trace.id()] { cleanup->removeDockerTrace(path, id); });
}

} // namespace tavrin

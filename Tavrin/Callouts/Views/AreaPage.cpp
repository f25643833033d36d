/*
 * Shows one area with its projects, a search for adding more, its open callouts and the controls
 * to rename or delete it. An action on the page does not edit the lists; it calls into the stores,
 * whose change signals lead to refresh(), which builds all rows anew. Each row key is a lead plus
 * a folder path or callout id, and the action handlers take the key apart again. Once the area is
 * missing, the page turns into a "Deleted." page for good and refresh() only updates the notices.
 */
#include "Tavrin/Callouts/Views/AreaPage.h"

#include "Tavrin/Callouts/AreaPageText.h"
#include "Tavrin/Callouts/CalloutNames.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/Callouts/Views/ConfirmSheet.h"
#include "Tavrin/Callouts/Views/PageBlocks.h"
#include "Tavrin/Callouts/Views/ParaListRows.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageList.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/RowFilterModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tavrin {

namespace {

// Rows and handlers share these leads: "project:/work/App2" is cut back to "/work/App2" by the
// length of the lead. A key with another lead is ignored.
const QString projectLead = QStringLiteral("project:");
const QString calloutLead = QStringLiteral("callout:");

} // namespace

// Members are initialised in the order the class declares them, whatever the order here.
// m_offerFilter takes the rows of m_offers, so m_offers has to be declared before it.
AreaPage::AreaPage(CalloutStore& callouts, const QUuid& id, QWidget* parent)
    : QWidget(parent),
      m_slice(callouts),
      m_id(id),
      m_notices(pageList(QStringLiteral("areaNotices"))),
      m_query(new QLineEdit(this)),
      m_rename(new QLineEdit(this)),
      m_renameButton(new LinkButton(QStringLiteral("Rename"), 13, this)),
      m_bar(new QWidget(this)),
      m_noProjects(prose(QStringLiteral("None yet — search and add below."))),
      m_projects(pageList(QStringLiteral("areaProjects"))),
      m_offers(pageList(QStringLiteral("areaOffers"))),
      m_offerFilter(new RowFilterModel(m_offers->rows())),
      m_callouts(pageList(QStringLiteral("areaCallouts"))),
      m_calloutsBlock(nullptr),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("areaPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_query->setPlaceholderText(QStringLiteral("Add project …"));
    m_query->setObjectName(QStringLiteral("areaProjectSearch"));
    // m_offers keeps all addable projects as its rows; the filter decides which of them the list
    // shows, so typing needs no new rows.
    m_offers->showThrough(m_offerFilter);
    connect(m_query, &QLineEdit::textChanged, this, &AreaPage::applyQuery);

    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(16);
    m_rename->setPlaceholderText(QStringLiteral("New name"));
    m_rename->setFixedWidth(200);
    bar->addWidget(m_rename);
    bar->addWidget(m_renameButton);
    bar->addStretch(1);
    auto* remove = new LinkButton(QStringLiteral("Delete Area…"), 13, m_bar);
    remove->setObjectName(QStringLiteral("deleteArea"));
    bar->addWidget(remove);
    // The field starts empty without a textChanged signal, so the first state is set by hand; the
    // connection below takes over from there.
    m_renameButton->setEnabled(false);
    connect(m_rename, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_renameButton->setEnabled(!text.isEmpty()); });
    connect(m_renameButton, &QPushButton::clicked, this, &AreaPage::rename);
    connect(remove, &QPushButton::clicked, this, &AreaPage::askToDelete);
    connect(m_projects, &RowListView::actionChosen, this, &AreaPage::projectAction);
    connect(m_offers, &RowListView::actionChosen, this, &AreaPage::offerChosen);
    connect(m_callouts, &RowListView::actionChosen, this, &AreaPage::calloutAction);

    auto* content = new QWidget;
    QVBoxLayout* layout = pageBlocks::column(content, 22);
    layout->addWidget(projectsBlock());
    layout->addWidget(calloutsBlock());
    layout->addWidget(m_bar);
    m_page = new DetailPage(QStringLiteral("Area"), QString(), QString(), content);
    m_layout->addWidget(m_notices);
    m_layout->addWidget(m_page);

    connect(&callouts, &CalloutStore::paraChanged, this, &AreaPage::refresh);
    connect(&callouts, &CalloutStore::calloutsChanged, this, &AreaPage::refresh);
    // Comes last because it uses m_page and m_calloutsBlock, which are set only by the steps
    // above.
    refresh();
}

QWidget* AreaPage::projectsBlock()
{
    auto* block = new QWidget;
    QVBoxLayout* layout = pageBlocks::column(block, 0);
    layout->addWidget(new PageHeading(QStringLiteral("Projects")));
    layout->addSpacing(4);
    layout->addWidget(m_noProjects);
    layout->addWidget(m_projects);
    layout->addSpacing(8);
    layout->addWidget(m_query);
    layout->addWidget(m_offers);
    return block;
}

QWidget* AreaPage::calloutsBlock()
{
    // Kept as a member so that refresh() can hide the heading together with the list.
    m_calloutsBlock = new QWidget;
    QVBoxLayout* layout = pageBlocks::column(m_calloutsBlock, 0);
    layout->addWidget(new PageHeading(QStringLiteral("Open Callouts")));
    layout->addSpacing(4);
    layout->addWidget(m_callouts);
    return m_calloutsBlock;
}

QStringList AreaPage::offered() const
{
    return m_offerFilter->titles();
}

void AreaPage::rename()
{
    m_slice.para().renameArea(m_id, m_rename->text());
    // Clearing emits textChanged, which also disables the button until a new name is typed.
    m_rename->clear();
}

void AreaPage::askToDelete()
{
    // The area can vanish between the last refresh and the click; then there is no name to ask
    // about.
    const ParaBook::Area* area = m_slice.para().book().areaWithId(m_id);
    if (!area)
        return;
    // Taken out of the member here so that the action below captures the store itself and a copy
    // of the id, and not this page.
    CalloutStore& callouts = m_slice;
    ConfirmSheet::ask(
        *this,
        {QStringLiteral("Delete area “%1”?").arg(area->name),
         QStringLiteral("The projects stay untouched. Callouts that belong only to this area go back to the Inbox."),
         QStringLiteral("Delete"), true},
        [&callouts, id = m_id] {
            // The page goes with the selection: nothing of it is used after this.
            callouts.store().setMainSelection(std::nullopt);
            callouts.para().deleteArea(id); // runs on by itself
        });
}

void AreaPage::refresh()
{
    // Done before the test for a deleted area, so a failed save, perhaps of the deletion itself,
    // is still shown on the "Deleted." page.
    const std::optional<QString>& unsaved = m_slice.para().saveProblem();
    showNotices(*m_notices, unsaved ? QStringList{*unsaved} : QStringList());
    if (m_gone)
        return;
    const ParaBook::Area* area = m_slice.para().book().areaWithId(m_id);
    if (!area) {
        showGone();
        return;
    }
    const std::vector<FolderCache>& folders = m_slice.store().state().cachedFolders;
    const std::vector<Find> open = areaPage::openCallouts(m_slice.finds(), *area);
    // The cast holds because the constructor and showGone() both put a DetailPage into m_page.
    auto* page = static_cast<DetailPage*>(m_page.data());
    page->setTitle(area->name);
    page->setMeta(areaPage::meta(*area, qsizetype(open.size())));

    std::vector<ListRow> projects;
    for (const QString& path : area->projectPaths)
        projects.push_back(pageRow(projectLead + path, *CalloutNames::projectName(path, folders), QString(),
                                   QStringLiteral("Remove")));
    // Tested before the move in the next line, after which the vector's content can no longer be
    // relied on.
    m_noProjects->setHidden(!projects.empty());
    m_projects->rows().setRows(std::move(projects));

    std::vector<ListRow> offers;
    for (const FolderCache& folder : areaPage::addable(folders, *area))
        offers.push_back(ListRow::link(projectLead + folder.path, folder.displayName));
    m_offers->rows().setRows(std::move(offers));
    // Sets the test again for the new rows, so a search the user is in the middle of typing
    // survives a change in the store.
    applyQuery();

    std::vector<ListRow> callouts;
    for (const Find& find : open)
        callouts.push_back(pageRow(calloutLead + find.id.toString(QUuid::WithoutBraces),
                                   CalloutText::rowWords(find.title.value_or(find.rawValue)),
                                   areaPage::calloutNote(find, folders), QStringLiteral("Open")));
    // An area without open callouts shows no heading either. Like the projects, the vector is
    // tested before it is moved.
    m_calloutsBlock->setHidden(callouts.empty());
    m_callouts->rows().setRows(std::move(callouts));
}

void AreaPage::applyQuery()
{
    const QString query = m_query->text();
    const QString key = areaPage::searchKey(query);
    // An empty field offers nothing rather than every project. The test captures copies because
    // the filter goes on using it after this call has returned, and the limit is handed over with
    // it.
    m_offerFilter->setTest(
        [empty = query.isEmpty(), key](const ListRow& row) { return !empty && areaPage::offers(row.title, key); },
        areaPage::suggestionLimit);
}

// Deleted meanwhile: the fields stay out of sight with the page.
void AreaPage::showGone()
{
    // Never set back. The lists leave with the old page, so from now on refresh() must return
    // before it reaches them.
    m_gone = true;
    // The field and the bar sit inside the old page, and Qt destroys child widgets with their
    // parent. Moving them here first keeps m_query, m_rename and m_renameButton valid after the
    // page is replaced.
    m_query->setParent(this);
    m_bar->setParent(this);
    // Changing the parent does not hide a widget for good; the explicit hide keeps both from
    // appearing when this page is shown again.
    m_query->hide();
    m_bar->hide();
    pageBlocks::replace(*m_layout, m_page,
                        new DetailPage({}, QStringLiteral("Area"), std::nullopt, prose(QStringLiteral("Deleted."))));
}

void AreaPage::projectAction(const QString& key, const QString&)
{
    // The last argument says whether the project belongs to the area: false takes it out here,
    // true adds it in offerChosen(). The row disappears with the refresh that follows the change.
    if (key.startsWith(projectLead))
        m_slice.para().setProject(key.mid(projectLead.size()), m_id, false);
}

void AreaPage::offerChosen(const QString& key)
{
    if (!key.startsWith(projectLead))
        return;
    m_slice.para().setProject(key.mid(projectLead.size()), m_id, true);
    // Runs applyQuery() through textChanged, which empties the suggestions and leaves the field
    // ready for the next search.
    m_query->clear();
}

void AreaPage::calloutAction(const QString& key, const QString&)
{
    // The key holds the id without braces, a form that QUuid::fromString() reads as well as the
    // one with braces. The callout is opened through the main selection, not on this page.
    if (key.startsWith(calloutLead))
        m_slice.store().setMainSelection(paraListRows::calloutRoute(QUuid::fromString(key.mid(calloutLead.size()))));
}

} // namespace tavrin

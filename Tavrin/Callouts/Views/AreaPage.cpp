#include "Tavrin/Callouts/Views/AreaPage.h"

#include "Tavrin/Callouts/AreaPageText.h"
#include "Tavrin/Callouts/CalloutNames.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/ConfirmSheet.h"
#include "Tavrin/Callouts/Views/PageBlocks.h"
#include "Tavrin/Callouts/Views/ParaListRows.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tavrin {

AreaPage::AreaPage(CalloutStore& callouts, const QUuid& id, QWidget* parent)
    : QWidget(parent),
      m_callouts(callouts),
      m_id(id),
      m_query(new QLineEdit(this)),
      m_rename(new QLineEdit(this)),
      m_renameButton(new LinkButton(QStringLiteral("Rename"), 13, this)),
      m_bar(new QWidget(this)),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("areaPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_query->setPlaceholderText(QStringLiteral("Add project …"));
    m_query->setObjectName(QStringLiteral("areaProjectSearch"));
    connect(m_query, &QLineEdit::textChanged, this, &AreaPage::rebuild);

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
    m_renameButton->setEnabled(false);
    connect(m_rename, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_renameButton->setEnabled(!text.isEmpty()); });
    connect(m_renameButton, &QPushButton::clicked, this, &AreaPage::rename);
    connect(remove, &QPushButton::clicked, this, &AreaPage::askToDelete);

    connect(&callouts, &CalloutStore::paraChanged, this, &AreaPage::rebuild);
    connect(&callouts, &CalloutStore::calloutsChanged, this, &AreaPage::rebuild);
    rebuild();
}

QStringList AreaPage::offered() const
{
    QStringList names;
    for (const QPushButton* button : findChildren<QPushButton*>(QStringLiteral("offeredProject")))
        if (button->isVisibleTo(this))
            names << button->text();
    return names;
}

void AreaPage::rename()
{
    m_callouts.renameArea(m_id, m_rename->text());
    m_rename->clear();
}

void AreaPage::askToDelete()
{
    const ParaBook::Area* area = m_callouts.para().areaWithId(m_id);
    if (!area)
        return;
    CalloutStore& callouts = m_callouts;
    ConfirmSheet::ask(
        *this,
        {QStringLiteral("Delete area “%1”?").arg(area->name),
         QStringLiteral("The projects stay untouched. Callouts that belong only to this area go back to the Inbox."),
         QStringLiteral("Delete"), true},
        [&callouts, id = m_id] {
            // The page goes with the selection: nothing of it is used after this.
            callouts.store().setMainSelection(std::nullopt);
            callouts.deleteArea(id); // runs on by itself
        });
}

QWidget* AreaPage::projectsBlock(const ParaBook::Area& area)
{
    auto* block = new QWidget;
    QVBoxLayout* layout = pageBlocks::column(block, 0);
    layout->addWidget(new PageHeading(QStringLiteral("Projects")));
    layout->addSpacing(4);
    if (area.projectPaths.isEmpty())
        layout->addWidget(prose(QStringLiteral("None yet — search and add below.")));
    const std::vector<FolderCache>& folders = m_callouts.store().state().cachedFolders;
    for (const QString& path : area.projectPaths)
        layout->addWidget(new PageLine({.text = *CalloutNames::projectName(path, folders),
                                        .action = QStringLiteral("Remove"),
                                        .perform = [this, path] { m_callouts.setProject(path, m_id, false); }}));
    layout->addSpacing(8);
    layout->addWidget(m_query);
    for (const FolderCache& folder : areaPage::projectSuggestions(folders, area, m_query->text())) {
        auto* offer = new LinkButton(folder.displayName, 13);
        offer->setObjectName(QStringLiteral("offeredProject"));
        connect(offer, &QPushButton::clicked, this, [this, path = folder.path] {
            m_callouts.setProject(path, m_id, true);
            m_query->clear();
        });
        layout->addWidget(offer, 0, Qt::AlignLeft);
    }
    return block;
}

QWidget* AreaPage::calloutsBlock(const std::vector<Find>& open)
{
    if (open.empty())
        return nullptr;
    auto* block = new QWidget;
    QVBoxLayout* layout = pageBlocks::column(block, 0);
    layout->addWidget(new PageHeading(QStringLiteral("Open Callouts")));
    layout->addSpacing(4);
    WibbeltStore& store = m_callouts.store();
    for (const Find& find : open)
        layout->addWidget(new PageLine(
            {.text = find.title.value_or(find.rawValue),
             .note = areaPage::calloutNote(find, store.state().cachedFolders),
             .action = QStringLiteral("Open"),
             .perform = [&store, id = find.id] { store.setMainSelection(paraListRows::calloutRoute(id)); }}));
    return block;
}

void AreaPage::rebuild()
{
    // The fields move into the new page; moving takes the focus, which is given back.
    QWidget* focused = m_query->hasFocus() ? m_query : m_rename->hasFocus() ? m_rename : nullptr;
    QWidget* page = nullptr;
    if (const ParaBook::Area* area = m_callouts.para().areaWithId(m_id)) {
        const std::vector<Find> open = areaPage::openCallouts(m_callouts.finds(), *area);
        auto* content = new QWidget;
        QVBoxLayout* layout = pageBlocks::column(content, 0);
        layout->setSpacing(22);
        layout->addWidget(projectsBlock(*area));
        if (QWidget* callouts = calloutsBlock(open))
            layout->addWidget(callouts);
        layout->addWidget(m_bar);
        m_query->show();
        m_bar->show();
        page = new DetailPage(QStringLiteral("Area"), area->name, areaPage::meta(*area, qsizetype(open.size())),
                              content);
    } else {
        // Deleted meanwhile: the fields stay out of sight with the page.
        m_query->setParent(this);
        m_bar->setParent(this);
        m_query->hide();
        m_bar->hide();
        page = new DetailPage({}, QStringLiteral("Area"), std::nullopt, prose(QStringLiteral("Deleted.")));
    }
    pageBlocks::replace(*m_layout, m_page, page);
    if (focused && focused->isVisibleTo(this))
        focused->setFocus();
}

} // namespace tavrin

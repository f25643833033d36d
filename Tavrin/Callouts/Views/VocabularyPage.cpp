/*
 * Lists the projects with their vocabulary and passes the wishes to create, redo or cancel on to
 * the VocabularyBuilder. refresh() runs at construction and whenever the store reports a change;
 * it fills the slots for buttons and progress, replaces the rows and notes a search text for each
 * row key. Typing runs only applyQuery(), which puts a new test on the filter and leaves the rows
 * alone.
 */
#include "Tavrin/Callouts/Views/VocabularyPage.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/ConfirmSheet.h"
#include "Tavrin/Callouts/Views/PageBlocks.h"
#include "Tavrin/Callouts/VocabPageText.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/RowFilterModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>

namespace tavrin {

namespace {

// refresh() puts this before a project's path to form the row's key, and redo() cuts it off again
// by its length.
const QString rowKeyLead = QStringLiteral("project:");
// The rows offer this text and redo() compares with it, so both have to use the same constant.
const QString redoAction = QStringLiteral("Redo");

} // namespace

// The filter is built on the list's rows, so m_list has to stay declared before m_filter.
VocabularyPage::VocabularyPage(CalloutStore& callouts, QWidget* parent)
    : QWidget(parent),
      m_callouts(callouts),
      m_query(new QLineEdit),
      m_buttons(new PartSlot),
      m_progress(new PartSlot),
      m_list(new RowListView),
      m_filter(new RowFilterModel(m_list->rows()))
{
    setObjectName(QStringLiteral("vocabularyPage"));
    m_query->setPlaceholderText(QStringLiteral("Search: name, short name or tag"));
    m_query->setMinimumWidth(200);
    m_query->setMaximumWidth(280);
    m_list->setObjectName(QStringLiteral("vocabularyList"));
    m_list->showThrough(m_filter);
    m_list->fitRows();

    auto* content = new QWidget;
    QVBoxLayout* column = pageBlocks::column(content, 22);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(16);
    bar->addWidget(m_query, 1);
    bar->addStretch(1);
    bar->addWidget(m_buttons);
    column->addLayout(bar);
    column->addWidget(m_progress);
    column->addWidget(m_list);
    m_page = new DetailPage(
        PlatformText::shown(QStringLiteral("for assigning callouts and for speech recognition on the iPhone")),
        QStringLiteral("Project Vocabulary"), QString(), content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    connect(m_query, &QLineEdit::textChanged, this, &VocabularyPage::applyQuery);
    connect(m_list, &RowListView::actionChosen, this, &VocabularyPage::redo);
    m_list->markRowsShowOnly(); // a row only shows; its buttons act
    connect(&callouts, &CalloutStore::paraChanged, this, &VocabularyPage::refresh);
    connect(&callouts, &CalloutStore::areaWorkChanged, this, &VocabularyPage::refresh);
    refresh();
}

void VocabularyPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_callouts.vocabulary().pruneVocabulary();
}

void VocabularyPage::refresh()
{
    const VocabularyBuilder& builder = m_callouts.vocabulary();
    const std::vector<FolderCache>& folders = m_callouts.store().state().cachedFolders;
    const QMap<QString, ParaBook::Vocab>& vocab = m_callouts.para().book().vocab;
    m_page->setMeta(QStringLiteral("%1 of %2 projects").arg(builder.projectsWithVocabulary()).arg(folders.size()));
    const bool building = builder.vocabProgress().has_value();
    // The key stands for what buttons() would build. With 3 projects lacking vocabulary it is
    // "offer:3", and it differs once the count is 2, as the number on the button must too.
    // "Cancel" looks the same throughout a build, so its key stays fixed.
    m_buttons->put(building ? QStringLiteral("cancel")
                            : QStringLiteral("offer:%1").arg(builder.projectsWithoutVocabulary()),
                   [this] { return buttons(); });
    // The progress moves on with the clock as well: drawn anew at every change while it runs.
    m_progress->put(building ? QString::number(++m_progressShown) : QString(), [this] { return progressBlock(); });

    std::vector<ListRow> rows;
    m_searchTexts.clear();
    // The query passed is empty on purpose: all projects become rows, and the search is left to
    // the filter. Otherwise each typed letter would need new rows.
    for (const vocabPage::Row& entry : vocabPage::rows(folders, vocab, QString())) {
        // The note at the line's end, as the page's lines have it.
        ListRow row = ListRow::item(rowKeyLead + entry.path, entry.name, QString(), std::nullopt, QString());
        row.trailing = entry.note;
        row.titleWeight = QFont::Normal;
        row.markSpace = false;
        // A second build would not start while one is under way, so the rows offer no action then.
        if (!building)
            row.actions = RowAction::offered(QStringList{redoAction});
        const auto words = vocab.constFind(entry.path);
        // A project without an entry passes nullptr and can be found by its name only.
        m_searchTexts.insert(row.key, vocabPage::searchText(entry.name, words == vocab.cend() ? nullptr : &*words));
        rows.push_back(std::move(row));
    }
    // m_searchTexts is complete before the rows go in, because the filter's present test reads it
    // for the new rows.
    m_list->rows().setRows(std::move(rows));
    applyQuery();
}

// The test keeps its own copy of the key but reads m_searchTexts when it runs, so it sees the
// texts of the latest refresh. A row without a text there would give an empty string, which holds
// no key, and would be filtered out.
void VocabularyPage::applyQuery()
{
    const QString key = vocabPage::searchKey(m_query->text());
    if (key.isEmpty()) {
        m_filter->setTest({});
        return;
    }
    m_filter->setTest(
        [this, key](const ListRow& row) { return vocabPage::matches(m_searchTexts.value(row.key), key); });
}

// Any other action, or a key without the lead, is ignored. "project:/a/b" passes on "/a/b".
void VocabularyPage::redo(const QString& key, const QString& action)
{
    if (action == redoAction && key.startsWith(rowKeyLead))
        m_callouts.vocabulary().rebuildVocabulary(key.mid(rowKeyLead.size()));
}

// Builds a new box at each call: "Cancel" alone during a build, otherwise "Add" if at least one
// project lacks vocabulary, and "Recreate All…" in any case.
QWidget* VocabularyPage::buttons()
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    VocabularyBuilder& builder = m_callouts.vocabulary();
    // The type of run is left open because each caller passes a lambda of its own type.
    const auto button = [&](const QString& text, auto run) {
        auto* link = new LinkButton(text, 13, box);
        connect(link, &QPushButton::clicked, this, run);
        layout->addWidget(link);
    };
    if (builder.vocabProgress()) {
        button(QStringLiteral("Cancel"), [&builder] { builder.cancelVocabulary(); });
        return box;
    }
    // The number is fixed when the button is made, so the question names the same count as the
    // label. Which projects are asked about is worked out only when the build starts.
    if (const qsizetype missing = builder.projectsWithoutVocabulary(); missing >= 1)
        button(QStringLiteral("Add %1…").arg(missing), [this, &builder, missing] {
            Confirmation::askThen(*this,
                                  {.title = vocabPage::missingTitle(missing),
                                   .message = PlatformText::shown(vocabPage::missingMessage(missing)),
                                   .confirm = QStringLiteral("Create")},
                                  [&builder] { builder.startVocabulary(); });
        });
    // Here the count is read at the click, as the label does not show it.
    button(QStringLiteral("Recreate All…"), [this, &builder] {
        const qsizetype projects = qsizetype(m_callouts.store().state().cachedFolders.size());
        ConfirmSheet::ask(
            *this,
            {vocabPage::recreateTitle(projects), vocabPage::recreateMessage(projects), QStringLiteral("Recreate")},
            [&builder] { builder.rebuildAllVocabulary(); });
    });
    return box;
}

// Gives nullptr when no build runs, which goes with the empty key that refresh() passes in that
// case. The time left is worked out once per block, so it moves on only when refresh() has a new
// one made.
QWidget* VocabularyPage::progressBlock()
{
    const std::optional<VocabProgress>& progress = m_callouts.vocabulary().vocabProgress();
    if (!progress)
        return nullptr;
    auto* block = new QWidget;
    QVBoxLayout* layout = pageBlocks::column(block, 4);
    auto* text = new KitLabel(vocabPage::progressText(*progress, m_callouts.store().now()), block);
    text->points(12);
    layout->addWidget(text);
    auto* bar = new QProgressBar(block);
    bar->setTextVisible(false);
    bar->setMaximumHeight(6);
    pageBlocks::showProgress(*bar, *progress);
    layout->addWidget(bar);
    return block;
}

} // namespace tavrin

/*
 * Builds the knowledge page and keeps it in step with the store. The constructor creates every
 * widget once; from then on refresh() decides from the store's state, the query and the selected
 * tag which sections show, and fills them. Searches and questions run as coroutines that come back
 * to the page later, so each checks that its result is still wanted before it touches a widget.
 * The result and tag lists each have a vector of paths beside them, in row order, through which a
 * row's button finds its project.
 */
#include "Tavrin/Knowledge/Views/KnowledgePage.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/EmptyTabState.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/Knowledge/CapabilityIndex.h"
#include "Tavrin/Knowledge/KnowledgePlaceholder.h"
#include "Tavrin/Knowledge/KnowledgeStore.h"
#include "Tavrin/Knowledge/Views/CapabilityHeatmap.h"
#include "Tavrin/Knowledge/Views/KnowledgeMapLegend.h"
#include "Tavrin/Knowledge/Views/KnowledgeRows.h"
#include "Tavrin/Knowledge/Views/KnowledgeToolbar.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PendingOperation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The values are the positions of the two pages in m_view, so refresh() can pass them straight to
// setCurrentIndex.
enum View { Empty, Content };

const QColor teal{0x30, 0xB0, 0xC7};

QVBoxLayout* column(QWidget* widget, int spacing)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

KitLabel* styled(const QString& text, TextStyle style, QWidget* parent)
{
    auto* label = new KitLabel(text, parent);
    label->style(style);
    return label;
}

KitLabel* quiet(TextStyle style, QWidget* parent)
{
    KitLabel* label = styled(QString(), style, parent);
    label->tone(KitLabel::Tone::secondary);
    return label;
}

// A panel's first line: its symbol in its colour beside its headline.
QHBoxLayout* titleRow(const QString& symbol, const QColor& color, const QString& title, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* icon = new SymbolIcon(symbol, 16, true, parent);
    icon->setColor(color);
    row->addWidget(icon);
    row->addWidget(styled(title, TextStyle::headline, parent), 1);
    return row;
}

} // namespace

// The page keeps references to both stores, so they must outlive it. The order below matters: the
// toolbar exists before its query is connected, and refresh() comes last because it touches
// widgets from all the make functions.
KnowledgePage::KnowledgePage(WibbeltStore& store, KnowledgeStore& knowledge, EditorOpener openEditor, QWidget* parent)
    : QWidget(parent), m_store(store), m_knowledge(knowledge), m_openEditor(std::move(openEditor))
{
    setObjectName(QStringLiteral("knowledgePage"));
    QVBoxLayout* layout = column(this, 0);
    m_toolbar = new KnowledgeToolbar(this);
    layout->addWidget(m_toolbar);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    QPalette quietLine = divider->palette();
    quietLine.setColor(QPalette::WindowText, Color::quaternary(palette()));
    divider->setPalette(quietLine);
    layout->addWidget(divider);
    m_view = new QStackedWidget(this);
    m_view->insertWidget(Empty, makeEmptyState());
    m_view->insertWidget(Content, makeContent());
    layout->addWidget(m_view, 1);

    // Single shot, and started again at each change of the text, so the search runs once typing
    // has rested for searchPauseMs.
    m_searchPause.setSingleShot(true);
    m_searchPause.setInterval(searchPauseMs);
    connect(&m_searchPause, &QTimer::timeout, this, &KnowledgePage::search);
    connect(m_toolbar, &KnowledgeToolbar::scanRequested, this,
            [this](bool force) { m_knowledge.capabilityScan(force); });
    // The sections switch at once and only the search waits; until it is done the result list
    // keeps its former rows.
    connect(&m_toolbar->query(), &QLineEdit::textChanged, this, [this] {
        refresh();
        m_searchPause.start();
    });
    // A new index can change the hits, so the present query is searched again, without the pause.
    // With an empty query search() returns at once.
    connect(&m_knowledge, &KnowledgeStore::indexChanged, this, &KnowledgePage::search);
    // Other aspects are ignored: the page reads only the cached projects, the config and the state
    // of the scan.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Projects) || aspects.testFlag(StoreAspect::Config)
            || aspects.testFlag(StoreAspect::Scan))
            refresh();
    });
    refresh();
}

QWidget* KnowledgePage::makeEmptyState()
{
    m_emptyState = new QWidget(this);
    m_emptyState->setObjectName(QStringLiteral("knowledgeEmpty"));
    QVBoxLayout* layout = column(m_emptyState, 12);
    layout->addStretch(1);
    // Texts for the first display only; refresh() sets them again, since they depend on the cached
    // rows and the current time.
    const KnowledgePlaceholder placeholder = KnowledgePlaceholder::of(m_store.state().cachedFolders, m_store.now());
    m_placeholder = new EmptyTabState(QStringLiteral("brain.head.profile"), placeholder.title, placeholder.description,
                                      m_emptyState);
    layout->addWidget(m_placeholder);
    m_emptyScan = new QPushButton(QStringLiteral("Scan Knowledge"), m_emptyState);
    m_emptyScan->setObjectName(QStringLiteral("knowledgeScan"));
    m_emptyScan->setIcon(QIcon(Icons::pixmap(QStringLiteral("brain.head.profile"), 16,
                                             palette().color(QPalette::ButtonText), devicePixelRatioF())));
    m_emptyScan->setDefault(true);
    // Not forced, so projects with an up-to-date capability stamp are left alone.
    connect(m_emptyScan, &QPushButton::clicked, this, [this] { m_knowledge.capabilityScan(false); });
    layout->addWidget(m_emptyScan, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return m_emptyState;
}

QWidget* KnowledgePage::makeContent()
{
    m_content = new QScrollArea(this);
    m_content->setObjectName(QStringLiteral("knowledgeContent"));
    // The inner widget follows the width of the scroll area, which is why the horizontal bar can
    // stay off.
    m_content->setWidgetResizable(true);
    m_content->setFrameShape(QFrame::NoFrame);
    m_content->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(m_content);
    QVBoxLayout* parts = column(inner, 16);
    parts->setContentsMargins(16, 16, 16, 16);
    // All sections live in this one column, and refresh() hides those that do not apply. Hidden
    // widgets take no room in a layout, so the visible ones close up.
    parts->addWidget(makeAskPanel(inner));
    parts->addWidget(makeSummaryCard(inner));
    parts->addWidget(makeResults(inner));
    parts->addWidget(makeTagDetail(inner));
    parts->addWidget(makeMap(inner));
    parts->addStretch(1);
    m_content->setWidget(inner);
    return m_content;
}

QWidget* KnowledgePage::makeAskPanel(QWidget* parent)
{
    auto* panel = new Panel(parent);
    panel->setObjectName(QStringLiteral("knowledgeAskPanel"));
    panel->column()->addLayout(titleRow(QStringLiteral("bubble.left.and.text.bubble.right"), Color::systemPurple(),
                                        QStringLiteral("Ask Your Portfolio"), panel));
    auto* questionRow = new QHBoxLayout;
    m_question = new QLineEdit(panel);
    m_question->setObjectName(QStringLiteral("knowledgeQuestion"));
    m_question->setPlaceholderText(QStringLiteral("e.g. “Which project has the best logging?”"));
    m_askButton = new QPushButton(panel);
    m_askButton->setObjectName(QStringLiteral("knowledgeAsk"));
    m_askButton->setAccessibleName(QStringLiteral("Ask"));
    m_askButton->setToolTip(QStringLiteral("Ask your portfolio a question"));
    m_askButton->setDefault(true);
    m_askButton->setMinimumWidth(44);
    QHBoxLayout* inside = new QHBoxLayout(m_askButton);
    inside->setContentsMargins(0, 0, 0, 0);
    // Icon and ring share the button's layout; refreshAsk() shows exactly one of them, depending
    // on m_asking.
    m_askIcon = new SymbolIcon(QStringLiteral("paperplane.fill"), 14, true, m_askButton);
    m_askBusy = BusyMark::ring(12, m_askButton);
    inside->addWidget(m_askIcon, 0, Qt::AlignCenter);
    inside->addWidget(m_askBusy, 0, Qt::AlignCenter);
    questionRow->addWidget(m_question, 1);
    questionRow->addWidget(m_askButton);
    panel->column()->addLayout(questionRow);
    m_answer = new QLabel(panel);
    m_answer->setObjectName(QStringLiteral("knowledgeAnswer"));
    m_answer->setWordWrap(true);
    m_answer->setTextFormat(Qt::MarkdownText);
    m_answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_answer->hide();
    panel->add(m_answer);
    // Return in the field does not look at whether the button is enabled, so ask() itself tests
    // for an empty question and one under way.
    connect(m_question, &QLineEdit::returnPressed, this, &KnowledgePage::ask);
    connect(m_question, &QLineEdit::textChanged, this, &KnowledgePage::refreshAsk);
    connect(m_askButton, &QPushButton::clicked, this, &KnowledgePage::ask);
    return panel;
}

QWidget* KnowledgePage::makeSummaryCard(QWidget* parent)
{
    auto* card = new Panel(parent);
    card->setObjectName(QStringLiteral("knowledgeSummaryCard"));
    card->column()->addLayout(
        titleRow(QStringLiteral("chart.bar.xaxis"), teal, QStringLiteral("Portfolio Summary"), card));
    m_summary = quiet(TextStyle::callout, card);
    m_summary->setObjectName(QStringLiteral("knowledgeSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->wrapping();
    card->add(m_summary);
    m_summaryCard = card;
    return card;
}

// Makes a list whose buttons act on `paths`. The vector is captured by reference and read at the
// click, so it must be a member of the page, not a local, and must be refilled whenever the rows
// are.
RowListView* KnowledgePage::capabilityList(const QString& name, std::vector<QString>& paths, QWidget* parent)
{
    auto* list = new RowListView(parent);
    list->setObjectName(name);
    list->fitRows();
    list->markRowsShowOnly(); // a row only shows; its buttons act
    connect(list, &RowListView::actionChosen, this, [this, &paths](const QString& key, const QString& action) {
        // The row's position follows the first colon of its key: "x:3" gives 3, the fourth path.
        // The range is checked before the path is taken.
        const qsizetype at = key.section(u':', 1).toLongLong();
        if (at >= 0 && at < qsizetype(paths.size()))
            open(paths[size_t(at)], action);
    });
    return list;
}

QWidget* KnowledgePage::makeResults(QWidget* parent)
{
    m_resultsSection = new QWidget(parent);
    QVBoxLayout* layout = column(m_resultsSection, 8);
    m_resultsHeader = quiet(TextStyle::caption, m_resultsSection);
    m_resultsHeader->setObjectName(QStringLiteral("knowledgeResultsHeader"));
    m_results = capabilityList(QStringLiteral("knowledgeResults"), m_resultPaths, m_resultsSection);
    layout->addWidget(m_resultsHeader);
    layout->addWidget(m_results);
    return m_resultsSection;
}

QWidget* KnowledgePage::makeTagDetail(QWidget* parent)
{
    m_tagSection = new QWidget(parent);
    QVBoxLayout* layout = column(m_tagSection, 12);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* overview = new QPushButton(QStringLiteral("Overview"), m_tagSection);
    overview->setObjectName(QStringLiteral("knowledgeOverview"));
    overview->setIcon(QIcon(
        Icons::pixmap(QStringLiteral("chevron.left"), 14, palette().color(QPalette::ButtonText), devicePixelRatioF())));
    overview->setFlat(true);
    // Clearing the tag brings the map back, provided there are capabilities to show.
    connect(overview, &QPushButton::clicked, this, [this] { showTag(std::nullopt); });
    m_tagTitle = styled(QString(), TextStyle::headline, m_tagSection);
    m_tagTitle->setObjectName(QStringLiteral("knowledgeTagTitle"));
    m_tagHeader = quiet(TextStyle::caption, m_tagSection);
    m_tagHeader->setObjectName(QStringLiteral("knowledgeTagHeader"));
    header->addWidget(overview);
    header->addWidget(m_tagTitle);
    header->addWidget(m_tagHeader);
    header->addStretch(1);
    layout->addLayout(header);
    m_tagList = capabilityList(QStringLiteral("knowledgeTagList"), m_tagPaths, m_tagSection);
    layout->addWidget(m_tagList);
    return m_tagSection;
}

QWidget* KnowledgePage::makeMap(QWidget* parent)
{
    m_mapSection = new QWidget(parent);
    QVBoxLayout* layout = column(m_mapSection, 10);
    auto* header = new QHBoxLayout;
    header->addWidget(styled(QStringLiteral("Knowledge Map"), TextStyle::headline, m_mapSection));
    header->addStretch(1);
    m_mapHeader = quiet(TextStyle::caption, m_mapSection);
    m_mapHeader->setObjectName(QStringLiteral("knowledgeMapHeader"));
    header->addWidget(m_mapHeader);
    layout->addLayout(header);
    m_map = new CapabilityHeatmap({}, m_mapSection);
    // The page scrolls, so the map gets a fixed height, the same as its size hint, rather than a
    // share of the window.
    m_map->setFixedHeight(430);
    layout->addWidget(m_map);
    layout->addWidget(new KnowledgeMapLegend(m_mapSection));
    connect(m_map, &CapabilityHeatmap::tagSelected, this, [this](const QString& tag) {
        // Choosing a tag starts afresh: the old answer goes, and so does the query, because a
        // query would take precedence over the tag in refresh(). clear() signals only when there
        // was text, so showTag() does the refresh in either case.
        m_answer->clear();
        m_answer->hide();
        m_toolbar->query().clear();
        showTag(tag);
    });
    return m_mapSection;
}

void KnowledgePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The index lives in memory only, so it can be empty although the cached rows already hold
    // capabilities. It is then built when the page is shown; with no capabilities there is nothing
    // to build. When indexChanged comes, a query already typed is searched again.
    if (m_knowledge.capabilityIndex().empty() && capabilityIndex::total(m_store.state().cachedFolders) > 0)
        m_knowledge.rebuildCapabilityIndex();
}

// Brings all widgets in line with the store's state. It starts no search and no scan, so it may
// run on each keystroke and store change.
void KnowledgePage::refresh()
{
    const StoreState& state = m_store.state();
    const std::vector<FolderCache>& rows = state.cachedFolders;
    const qint64 total = capabilityIndex::total(rows);
    const std::optional<QString>& summary = state.config.maintenance.portfolioSummary;
    m_toolbar->showScan(state.isScanning, state.currentScanProject, total);
    m_emptyScan->setEnabled(!state.isScanning);
    // A stored summary alone is enough for the content page; the map then stays hidden, as it
    // needs at least one capability.
    m_view->setCurrentIndex(total > 0 || summary ? Content : Empty);
    const KnowledgePlaceholder placeholder = KnowledgePlaceholder::of(rows, m_store.now());
    m_placeholder->setTexts(placeholder.title, placeholder.description);
    m_summaryCard->setVisible(summary.has_value());
    m_summary->setText(summary.value_or(QString()));
    refreshAsk();

    // At most one of the three sections shows: the query wins over the tag, the tag over the map.
    // m_selectedTag survives a search, so emptying the field by hand returns to the tag. The text
    // is not trimmed, here or in search(), so a single space counts as a query in both.
    const bool searching = !m_toolbar->query().text().isEmpty();
    const bool tagShown = !searching && m_selectedTag;
    const bool mapShown = !searching && !tagShown && total > 0;
    m_resultsSection->setVisible(searching);
    m_tagSection->setVisible(tagShown);
    m_mapSection->setVisible(mapShown);
    if (tagShown) {
        const std::vector<ProjectCapability> tagged = capabilityIndex::capabilitiesWithTag(rows, *m_selectedTag);
        m_tagTitle->setText(QStringLiteral("🏷 ") + *m_selectedTag);
        m_tagHeader->setText(knowledgeRows::tagHeader(tagged));
        // Paths and rows are made from the same vector in the same order, so that position n in a
        // row's key means m_tagPaths[n].
        m_tagPaths.clear();
        for (const ProjectCapability& item : tagged)
            m_tagPaths.push_back(item.path);
        m_tagList->rows().setRows(knowledgeRows::tagRows(tagged));
    }
    if (mapShown) {
        // At most 30 tags are asked for; the header gets the number shown and, beside it, the
        // tagUniverse of the same rows.
        const std::vector<TagStat> stats = capabilityIndex::tagHistogram(rows, 30);
        m_mapHeader->setText(knowledgeRows::mapHeader(qsizetype(stats.size()), capabilityIndex::tagUniverse(rows)));
        m_map->setStats(stats);
    }
}

// Runs on each change of the question and on both sides of an ask. A question of blanks alone
// leaves the button disabled, matching the test in ask().
void KnowledgePage::refreshAsk()
{
    m_askButton->setEnabled(!m_asking && !m_question->text().trimmed().isEmpty());
    m_askIcon->setVisible(!m_asking);
    m_askBusy->setVisible(m_asking);
}

void KnowledgePage::search()
{
    const QString query = m_toolbar->query().text();
    if (query.isEmpty())
        return;
    // Each search takes a number, and only the latest may write. If search 5 starts while 4 is
    // still under way, m_searches is 5 and the hits of 4 are dropped, whichever finishes first.
    const quint64 number = ++m_searches;
    QPointer self(this);
    // The lambda captures nothing: it is gone after the call, while the coroutine may still wait.
    // Its parameters are copied into the coroutine's frame and last as long as it does.
    [](QPointer<KnowledgePage> page, KnowledgeStore* knowledge, QString query, quint64 number) -> QCoro::Task<> {
        const std::vector<CapabilityHit> hits = co_await knowledge->searchInBackground(query);
        // The page is tested first, as the QPointer is null once it has been destroyed, and
        // m_searches belongs to it.
        if (!page || number != page->m_searches)
            co_return;
        // The header names the query that was searched, which may differ from what the field holds
        // by now.
        page->m_resultsHeader->setText(knowledgeRows::resultsHeader(query, qsizetype(hits.size())));
        page->m_resultPaths.clear();
        for (const CapabilityHit& hit : hits)
            page->m_resultPaths.push_back(hit.path);
        page->m_results->rows().setRows(knowledgeRows::hitRows(hits));
    }(self, &m_knowledge, query, number);
}

void KnowledgePage::showTag(const std::optional<QString>& tag)
{
    m_selectedTag = tag;
    refresh();
}

// Sends the question and shows the answer when it comes. One question at a time: a further call
// returns while m_asking is set.
void KnowledgePage::ask()
{
    const QString question = m_question->text().trimmed();
    if (question.isEmpty() || m_asking)
        return;
    // Nothing else here writes m_asking; it is left to `pending`. refreshAsk() reads the flag, so
    // it runs after this line and again after finish().
    PendingOperation pending(*this, m_asking);
    m_answer->clear();
    m_answer->hide();
    refreshAsk();
    // `pending` is moved into the coroutine, so it lives until the answer has been dealt with
    // rather than ending with ask().
    [](PendingOperation pending, KnowledgePage* page, KnowledgeStore* knowledge, QString question) -> QCoro::Task<> {
        const QString answer = co_await knowledge->askPortfolio(question);
        // The page is a plain pointer here, so it is used only after finish() has returned true.
        if (!pending.finish())
            co_return;
        page->m_answer->setText(answer);
        // An empty answer leaves the label hidden, so it makes no gap in the panel.
        page->m_answer->setVisible(!answer.isEmpty());
        page->refreshAsk();
    }(std::move(pending), this, &m_knowledge, question);
}

// An action that is neither of the two does nothing, and neither does the editor action when the
// page was given no opener.
void KnowledgePage::open(const QString& path, const QString& action)
{
    if (action == knowledgeRows::showFolder)
        m_store.desktop().openFolder(path);
    else if (action == knowledgeRows::openEditor && m_openEditor)
        m_openEditor(path);
}

} // namespace tavrin

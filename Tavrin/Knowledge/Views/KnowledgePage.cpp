#include "Tavrin/Knowledge/Views/KnowledgePage.h"

#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Knowledge/CapabilityIndex.h"
#include "Tavrin/Knowledge/KnowledgeStore.h"
#include "Tavrin/Knowledge/Views/CapabilityHeatmap.h"
#include "Tavrin/Knowledge/Views/KnowledgeRows.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

enum Body { Empty, Results, Map, Tag };

QWidget* column(QWidget* parent, std::initializer_list<QWidget*> parts)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* part : parts)
        layout->addWidget(part, qobject_cast<RowListView*>(part) || qobject_cast<CapabilityHeatmap*>(part) ? 1 : 0);
    return widget;
}

} // namespace

KnowledgePage::KnowledgePage(WibbeltStore& store, KnowledgeStore& knowledge, QWidget* parent)
    : QWidget(parent), m_store(store), m_knowledge(knowledge)
{
    setObjectName(QStringLiteral("knowledgePage"));
    auto* layout = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Portfolio Knowledge"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_count = new QLabel(this);
    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("knowledgeSearch"));
    m_query->setPlaceholderText(QStringLiteral("Search by meaning…"));
    m_query->setClearButtonEnabled(true);
    m_scan = new QPushButton(QStringLiteral("Scan Knowledge"), this);
    m_scan->setObjectName(QStringLiteral("knowledgeScan"));
    m_scan->setToolTip(QStringLiteral("Ask the AI for the capabilities of the projects that changed"));
    toolbar->addWidget(title);
    toolbar->addWidget(m_count);
    toolbar->addStretch();
    toolbar->addWidget(m_scan);
    toolbar->addWidget(m_query);
    layout->addLayout(toolbar);

    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_body = new QStackedWidget(this);
    m_empty = new QLabel(knowledgeRows::emptyTitle, this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_resultsHeader = new QLabel(this);
    m_resultsHeader->setObjectName(QStringLiteral("knowledgeResultsHeader"));
    m_results = new RowListView(this);
    m_results->setObjectName(QStringLiteral("knowledgeResults"));
    m_mapHeader = new QLabel(this);
    m_mapHeader->setObjectName(QStringLiteral("knowledgeMapHeader"));
    m_map = new CapabilityHeatmap({}, this);
    m_map->setMinimumHeight(300);
    auto* overview = new QPushButton(QStringLiteral("Overview"), this);
    m_tagHeader = new QLabel(this);
    m_tagHeader->setObjectName(QStringLiteral("knowledgeTagHeader"));
    m_tagList = new RowListView(this);
    m_tagList->setObjectName(QStringLiteral("knowledgeTagList"));
    m_body->insertWidget(Empty, m_empty);
    m_body->insertWidget(Results, column(this, {m_resultsHeader, m_results}));
    m_body->insertWidget(Map, column(this, {m_mapHeader, m_map}));
    m_body->insertWidget(Tag, column(this, {overview, m_tagHeader, m_tagList}));
    layout->addWidget(m_body, 1);

    auto* askRow = new QHBoxLayout;
    m_question = new QLineEdit(this);
    m_question->setObjectName(QStringLiteral("knowledgeQuestion"));
    m_question->setPlaceholderText(QStringLiteral("e.g. “Which project has the best logging?”"));
    m_askButton = new QPushButton(QStringLiteral("Ask"), this);
    m_askButton->setToolTip(QStringLiteral("Ask your portfolio a question"));
    askRow->addWidget(new QLabel(QStringLiteral("Ask Your Portfolio"), this));
    askRow->addWidget(m_question, 1);
    askRow->addWidget(m_askButton);
    layout->addLayout(askRow);
    m_answer = new QLabel(this);
    m_answer->setObjectName(QStringLiteral("knowledgeAnswer"));
    m_answer->setWordWrap(true);
    m_answer->setTextFormat(Qt::MarkdownText);
    m_answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_answer);

    m_searchPause.setSingleShot(true);
    m_searchPause.setInterval(searchPauseMs);
    connect(&m_searchPause, &QTimer::timeout, this, &KnowledgePage::search);
    connect(m_scan, &QPushButton::clicked, this, [this] { m_knowledge.capabilityScan(false); });
    connect(m_query, &QLineEdit::textChanged, this, [this] {
        refresh();
        m_searchPause.start();
    });
    connect(m_map, &CapabilityHeatmap::tagSelected, this, [this](const QString& tag) {
        m_answer->clear();
        m_query->clear();
        showTag(tag);
    });
    connect(overview, &QPushButton::clicked, this, [this] { showTag(std::nullopt); });
    connect(m_question, &QLineEdit::returnPressed, this, &KnowledgePage::ask);
    connect(m_question, &QLineEdit::textChanged, this, &KnowledgePage::refresh);
    connect(m_askButton, &QPushButton::clicked, this, &KnowledgePage::ask);
    connect(&m_knowledge, &KnowledgeStore::indexChanged, this, &KnowledgePage::search);
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Projects) || aspects.testFlag(StoreAspect::Config)
            || aspects.testFlag(StoreAspect::Scan))
            refresh();
    });
    refresh();
}

void KnowledgePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_knowledge.capabilityIndex().empty() && capabilityIndex::total(m_store.state().cachedFolders) > 0)
        m_knowledge.rebuildCapabilityIndex();
}

void KnowledgePage::refresh()
{
    const std::vector<FolderCache>& rows = m_store.state().cachedFolders;
    const qint64 total = capabilityIndex::total(rows);
    const std::optional<QString>& summary = m_store.state().config.maintenance.portfolioSummary;
    m_count->setText(QStringLiteral("%1 capabilities").arg(total));
    m_scan->setEnabled(!m_store.state().isScanning);
    m_summary->setVisible(summary.has_value());
    m_summary->setText(summary.value_or(QString()));
    const bool knows = total > 0 || summary;
    m_question->setEnabled(knows);
    m_askButton->setEnabled(knows && !m_asking && !m_question->text().trimmed().isEmpty());
    if (!m_query->text().isEmpty())
        m_body->setCurrentIndex(Results);
    else if (m_selectedTag) {
        const std::vector<ProjectCapability> tagged = capabilityIndex::capabilitiesWithTag(rows, *m_selectedTag);
        m_tagHeader->setText(QStringLiteral("🏷 ") + *m_selectedTag + QStringLiteral(" · ")
                             + knowledgeRows::tagHeader(tagged));
        m_tagList->rows().setRows(knowledgeRows::tagRows(tagged));
        m_body->setCurrentIndex(Tag);
    } else if (total > 0) {
        const std::vector<TagStat> stats = capabilityIndex::tagHistogram(rows, 30);
        m_mapHeader->setText(QStringLiteral("Knowledge Map — ")
                             + knowledgeRows::mapHeader(qsizetype(stats.size()), capabilityIndex::tagUniverse(rows)));
        m_map->setStats(stats);
        m_body->setCurrentIndex(Map);
    } else
        m_body->setCurrentIndex(Empty);
}

void KnowledgePage::search()
{
    const QString query = m_query->text();
    if (query.isEmpty())
        return;
    const quint64 number = ++m_searches;
    QPointer self(this);
    [](QPointer<KnowledgePage> page, KnowledgeStore* knowledge, QString query, quint64 number) -> QCoro::Task<> {
        const std::vector<CapabilityHit> hits = co_await knowledge->searchInBackground(query);
        if (!page || number != page->m_searches)
            co_return;
        page->m_resultsHeader->setText(knowledgeRows::resultsHeader(query, qsizetype(hits.size())));
        page->m_results->rows().setRows(knowledgeRows::hitRows(hits));
    }(self, &m_knowledge, query, number);
}

void KnowledgePage::showTag(const std::optional<QString>& tag)
{
    m_selectedTag = tag;
    refresh();
}

void KnowledgePage::ask()
{
    const QString question = m_question->text().trimmed();
    if (question.isEmpty() || m_asking)
        return;
    m_asking = true;
    m_answer->clear();
    refresh();
    QPointer self(this);
    [](QPointer<KnowledgePage> page, KnowledgeStore* knowledge, QString question) -> QCoro::Task<> {
        const QString answer = co_await knowledge->askPortfolio(question);
        if (!page)
            co_return;
        page->m_answer->setText(answer);
        page->m_asking = false;
        page->refresh();
    }(self, &m_knowledge, question);
}

} // namespace tavrin

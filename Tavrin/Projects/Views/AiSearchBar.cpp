#include "Tavrin/Projects/Views/AiSearchBar.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Projects/ListTexts.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(bfont(parent, TextStyle::caption));
    Color::setTextColor(label, Color::secondary(parent->palette()));
    return label;
}

QHBoxLayout* line(QVBoxLayout& column)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    column.addLayout(row);
    return row;
}

} // namespace

AiSearchBar::AiSearchBar(WibbeltStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("aiSearchBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 4);
    column->setSpacing(3);
}

void AiSearchBar::clear()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    WidgetSwap::clear(*column);
}

void AiSearchBar::show(const QString& search)
{
    m_search = search;
    clear();
    auto* column = static_cast<QVBoxLayout*>(layout());
    const SearchStore& searching = m_store.search();
    if (searching.state().aiSearching) {
        QHBoxLayout* row = line(*column);
        auto* busy = new QProgressBar(this);
        busy->setRange(0, 0);
        busy->setFixedSize(60, 8);
        busy->setTextVisible(false);
        row->addWidget(busy);
        row->addWidget(captionLabel(ListTexts::readingAll(qsizetype(m_store.state().cachedFolders.size())), this));
        row->addStretch();
        return;
    }
    const std::vector<AISearchHit> hits = searching.aiHits(search);
    if (!hits.empty()) {
        for (const AISearchHit& hit : hits)
            addHitLine(QFileInfo(hit.path).fileName(), hit.why);
        return;
    }
    QHBoxLayout* row = line(*column);
    row->addWidget(captionLabel(QStringLiteral("Not there?"), this));
    auto* ask = new LinkButton(QStringLiteral("Search with AI"), 11, this);
    ask->setIcon(QIcon(Icons::pixmap(QStringLiteral("sparkles"), 12, Color::systemBlue())));
    ask->setObjectName(QStringLiteral("aiSearchButton"));
    connect(ask, &QPushButton::clicked, this, [this] { m_store.search().aiSearch(m_search); });
    row->addWidget(ask);
    row->addStretch();
}

void AiSearchBar::addHitLine(const QString& name, const QString& why)
{
    QHBoxLayout* row = line(*static_cast<QVBoxLayout*>(layout()));
    auto* mark = new SymbolIcon(QStringLiteral("sparkles"), 11, true, this);
    mark->setTone(KitLabel::Tone::secondary);
    row->addWidget(mark);
    auto* title = new QLabel(name, this);
    title->setFont(bfont(this, TextStyles::metrics(TextStyle::caption).pointSize, QFont::DemiBold));
    row->addWidget(title);
    QLabel* reason = captionLabel(why, this);
    reason->setMinimumWidth(0);
    reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(reason, 1);
}

QStringList AiSearchBar::texts() const
{
    QStringList all;
    for (const QLabel* label : findChildren<QLabel*>())
        all << label->text();
    for (const QPushButton* button : findChildren<QPushButton*>())
        all << button->text();
    return all;
}

} // namespace tavrin

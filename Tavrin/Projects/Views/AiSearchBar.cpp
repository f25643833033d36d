/*
 * Shows one of three strips below a search: progress while the AI is searching, the hits it found,
 * or a button that starts it. show() reads the stores, reduces what it found to a list of strings
 * and rebuilds the strip only when that list differs from the last one. The button does not search
 * with the text it was built for but with m_search, which show() refreshes on every call. texts()
 * reads back what the current strip says.
 */
#include "Tavrin/Projects/Views/AiSearchBar.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Projects/AISearchStore.h"
#include "Tavrin/Projects/ListTexts.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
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

// The row is created without a parent; addLayout() makes it part of the column, which then owns
// it.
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
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
}

void AiSearchBar::show(const QString& search)
{
    const AISearchStore& searching = m_store.attachOnce<AISearchStore>();
    const bool busy = searching.state().aiSearching;
    // While a search runs, hits are left out altogether, so earlier ones neither show nor affect
    // the comparison below.
    const std::vector<AISearchHit> hits = busy ? std::vector<AISearchHit>{} : searching.aiHits(search);
    // A fingerprint of the strip: mode, folder count, then path and reason for each hit, so two
    // hits give six entries. Anything new that the strip displays must be added here, or a change
    // in it would not cause a rebuild.
    QStringList state{busy ? QStringLiteral("busy") : QStringLiteral("idle"),
                      QString::number(m_store.state().cachedFolders.size())};
    for (const AISearchHit& hit : hits)
        state << hit.path << hit.why;
    // Must come before the early return: typing on may leave the strip unchanged, and the existing
    // button would otherwise search for an older text.
    m_search = search;
    if (state == m_shown && m_content)
        return;
    m_shown = state;

    // The whole strip is built anew: the old one goes with everything in it.
    WidgetSwap::retire(m_content);
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 4, 16, 4);
    column->setSpacing(3);
    if (busy) {
        QHBoxLayout* row = line(*column);
        row->addWidget(BusyMark::bar(BusyMark::listBar, m_content));
        row->addWidget(captionLabel(ListTexts::readingAll(qsizetype(m_store.state().cachedFolders.size())), m_content));
        row->addStretch();
        return;
    }
    // Hits take the place of the button; it is offered only when idle with no hits for this
    // search.
    if (!hits.empty()) {
        for (const AISearchHit& hit : hits)
            addHitLine(*column, QFileInfo(hit.path).fileName(), hit.why);
        return;
    }
    QHBoxLayout* row = line(*column);
    row->addWidget(captionLabel(QStringLiteral("Not there?"), m_content));
    auto* ask = new LinkButton(QStringLiteral("Search with AI"), 11, m_content);
    ask->setIcon(QIcon(Icons::pixmap(QStringLiteral("sparkles"), 12, Color::systemBlue())));
    ask->setObjectName(QStringLiteral("aiSearchButton"));
    // The search text is read at the click, not captured when the button is made.
    connect(ask, &QPushButton::clicked, this, [this] { m_store.attachOnce<AISearchStore>().aiSearch(m_search); });
    row->addWidget(ask);
    row->addStretch();
}

void AiSearchBar::addHitLine(QVBoxLayout& column, const QString& name, const QString& why)
{
    QHBoxLayout* row = line(column);
    auto* mark = new SymbolIcon(QStringLiteral("sparkles"), 11, true, m_content);
    mark->setTone(KitLabel::Tone::secondary);
    row->addWidget(mark);
    auto* title = new QLabel(name, m_content);
    title->setFont(bfont(this, TextStyles::metrics(TextStyle::caption).pointSize, QFont::DemiBold));
    row->addWidget(title);
    QLabel* reason = captionLabel(why, m_content);
    reason->setMinimumWidth(0);
    // Ignored keeps the length of the reason out of the layout's width demands, so a long one is
    // cut off instead of widening the bar. With stretch 1 it receives the space the icon and name
    // leave over.
    reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(reason, 1);
}

// Labels come first and buttons after them, whatever their place on screen; before the first
// show() the list is empty.
QStringList AiSearchBar::texts() const
{
    QStringList all;
    if (!m_content)
        return all;
    for (const QLabel* label : m_content->findChildren<QLabel*>())
        all << label->text();
    for (const QPushButton* button : m_content->findChildren<QPushButton*>())
        all << button->text();
    return all;
}

} // namespace tavrin

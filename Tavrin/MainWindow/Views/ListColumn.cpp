#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/DesignKit/LiveReachArea.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/ShellLabels.h"
#include "Tavrin/MainWindow/Views/ShellPalette.h"
#include "Tavrin/MainWindow/Views/ShellTexts.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

constexpr int headerMargin = 20;
constexpr int titleGap = 8;

} // namespace

ListColumn::ListColumn(WibbeltStore& store, const MainRegistry& registry, const ShellTexts& texts, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_registry(registry),
      m_texts(texts),
      m_list(store.state().mainList),
      m_title(shellLabels::label(this, {}, 24, QFont::Bold, KitLabel::Tone::primary)),
      m_hint(shellLabels::label(this, {}, 12, QFont::Normal, KitLabel::Tone::secondary)),
      m_actions(new QWidget(this)),
      m_actionRow(new QHBoxLayout(m_actions)),
      m_subtitle(shellLabels::label(this, {}, 12, QFont::Normal, KitLabel::Tone::secondary)),
      m_body(new QVBoxLayout)
{
    m_actionRow->setContentsMargins(0, 0, 0, 0);
    m_actionRow->setSpacing(6);
    // In a narrow column the hint and the actions move below the title, and a title that is too
    // long alone takes a second line, the last one cut with an ellipsis; the subtitle takes three.
    m_title->maxLines(1);
    m_subtitle->maxLines(3);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_title, 1, Qt::AlignBaseline);
    titleRow->addSpacing(titleGap);
    titleRow->addWidget(m_hint, 0, Qt::AlignBaseline);
    titleRow->addWidget(m_actions, 0, Qt::AlignBaseline);
    m_titleRow = titleRow;

    auto* header = new QVBoxLayout;
    header->setContentsMargins(headerMargin, 20, headerMargin, 10);
    header->setSpacing(4);
    header->addLayout(titleRow);
    header->addWidget(m_subtitle);

    m_body->setContentsMargins(10, 0, 10, 0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addLayout(m_body, 1);
    showList(m_list);
    showHeader();
    connect(&texts, &ShellTexts::listWatched, this, [this](MainList list) {
        if (list == m_list)
            showHeader();
    });
}

void ListColumn::refresh()
{
    if (m_store.state().mainList != m_list)
        showList(m_store.state().mainList);
    showHeader();
}

// An item view scrolls by itself and stands as it is; any other list widget gets the one
// scroll area, at its natural height with the room below it left empty.
QWidget* ListColumn::scrolling(QWidget* list)
{
    if (qobject_cast<QAbstractScrollArea*>(list))
        return list;
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    auto* padding = new QVBoxLayout(holder);
    padding->setContentsMargins(0, 0, 0, 16);
    padding->addWidget(list);
    padding->addStretch(1);
    scroll->setWidget(holder);
    return scroll;
}

void ListColumn::showList(MainList list)
{
    m_list = list;
    // The old list may be the one whose click switched lists: it goes once that click is over.
    WidgetSwap::clear(*m_body);
    m_listWidget = m_registry.lists().makeWidget(list);
    // A list still to come shows its empty line once it is known to have nothing to list.
    m_emptyList = m_listWidget ? nullptr : new RowListView;
    m_listArea = m_listWidget ? scrolling(m_listWidget) : m_emptyList.get();
    m_body->addWidget(m_listArea, 1);
    showEmptyLine();
    m_registry.lists().shown(list);
}

void ListColumn::showEmptyLine()
{
    if (!m_emptyList)
        return;
    const std::optional<ListEmptyLine> line = m_registry.lists().emptyLine(m_list, m_texts.now());
    m_emptyList->rows().setRows(line ? std::vector{ListRow::emptyLine(line->text, line->icon)}
                                     : std::vector<ListRow>());
}

QString ListColumn::emptyLine() const
{
    return m_emptyList ? m_emptyList->rows().texts().join(u'\n') : QString();
}

void ListColumn::showHeader()
{
    showEmptyLine();
    m_title->setText(PlatformText::shown(mainLists::title(m_list)));
    m_title->color(Color::legible(shellPalette::titleColour(m_list), palette().color(QPalette::Window)));
    m_subtitle->setText(PlatformText::shown(m_texts.subtitle(m_list)));

    const std::vector<HeaderAction> actions = m_registry.lists().headerActions(m_list);
    QStringList labels;
    for (const HeaderAction& action : actions)
        labels << action.label;
    if (labels != m_actionLabels) {
        m_actionLabels = labels;
        // A button may be the one being clicked: it goes once its click has been handled.
        WidgetSwap::clear(*m_actionRow);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            if (i > 0)
                m_actionRow->addWidget(
                    shellLabels::label(m_actions, QStringLiteral("·"), 12, QFont::Normal, KitLabel::Tone::tertiary));
            auto* button = new LinkButton(PlatformText::onControl(labels.at(i)), 12, m_actions);
            const QString label = labels.at(i);
            if (actions.at(size_t(i)).onlyShows)
                liveReachArea::shows(button);
            connect(button, &QPushButton::clicked, this, [this, label] { trigger(label); });
            m_actionRow->addWidget(button);
        }
    }
    m_actions->setVisible(!actions.empty());

    // The hint stands only where there is no action.
    const auto hint = actions.empty() ? m_texts.hint(m_list) : std::nullopt;
    m_hint->setVisible(hint.has_value());
    m_hint->setText(hint ? PlatformText::shown(hint->text) : QString());
    fitTitleRow();
}

void ListColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTitleRow();
}

// The hint and the actions stand beside the title while the whole title fits with them, else
// below it, and the title wraps once it is wider than the column alone: a narrow column cuts
// neither the title nor them.
void ListColumn::fitTitleRow()
{
    const int room = width() - 2 * headerMargin;
    const int title = m_title->fontMetrics().horizontalAdvance(m_title->text());
    const int lines = title <= room ? 1 : 2;
    if (m_title->lineLimit() != lines)
        m_title->maxLines(lines);
    // The row puts its own spacing between each two of its widgets shown, beside the gap.
    const int spacing = std::max(0, m_titleRow->spacing());
    int beside = title + titleGap;
    for (const QWidget* widget : {static_cast<QWidget*>(m_hint), m_actions})
        if (!widget->isHidden())
            beside += spacing + widget->sizeHint().width();
    const bool fits = beside <= room;
    m_titleRow->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Below the title they start where it starts.
    const Qt::Alignment placed = fits ? Qt::AlignBaseline : Qt::AlignLeft;
    m_titleRow->setAlignment(m_hint, placed);
    m_titleRow->setAlignment(m_actions, placed);
}

bool ListColumn::trigger(const QString& label)
{
    // The store may move on between drawing and the click: the action is looked up afresh.
    for (const HeaderAction& action : m_registry.lists().headerActions(m_list)) {
        if (action.label == label) {
            action.run();
            return true;
        }
    }
    return false;
}

QString ListColumn::title() const
{
    return m_title->text();
}

QString ListColumn::hint() const
{
    return m_hint->isVisibleTo(this) ? m_hint->text() : QString();
}

QString ListColumn::subtitle() const
{
    return m_subtitle->text();
}

} // namespace tavrin

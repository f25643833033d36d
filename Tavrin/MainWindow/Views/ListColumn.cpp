#include "Tavrin/MainWindow/Views/ListColumn.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/ShellLabels.h"
#include "Tavrin/MainWindow/Views/ShellPalette.h"
#include "Tavrin/MainWindow/Views/ShellTexts.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrin {

ListColumn::ListColumn(WibbeltStore& store, const MainRegistry& registry, const ShellTexts& texts, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_registry(registry),
      m_texts(texts),
      m_list(store.state().mainList),
      m_title(shellLabels::label(this, {}, 24, QFont::Bold, Qt::black)),
      m_hint(shellLabels::label(this, {}, 12, QFont::Normal, shellPalette::secondaryText())),
      m_actions(new QWidget(this)),
      m_actionRow(new QHBoxLayout(m_actions)),
      m_subtitle(shellLabels::label(this, {}, 12, QFont::Normal, shellPalette::secondaryText())),
      m_scroll(new QScrollArea(this))
{
    m_actionRow->setContentsMargins(0, 0, 0, 0);
    m_actionRow->setSpacing(6);
    m_subtitle->setWordWrap(true);
    const int lineHeight = m_subtitle->fontMetrics().lineSpacing();
    m_subtitle->setMaximumHeight(3 * lineHeight + 2); // at most three lines

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_title, 0, Qt::AlignBaseline);
    titleRow->addSpacing(8);
    titleRow->addStretch(1);
    titleRow->addWidget(m_hint, 0, Qt::AlignBaseline);
    titleRow->addWidget(m_actions, 0, Qt::AlignBaseline);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(20, 20, 20, 10);
    header->setSpacing(4);
    header->addLayout(titleRow);
    header->addWidget(m_subtitle);

    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded); // shown whenever there is more to see

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(m_scroll, 1);
    showList(m_list);
    showHeader();
    connect(&texts, &ShellTexts::listChanged, this, [this](MainList list) {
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

void ListColumn::showList(MainList list)
{
    m_list = list;
    delete m_scroll->takeWidget();
    m_listWidget = m_registry.makeList(list);
    if (!m_listWidget)
        return;
    auto* holder = new QWidget;
    auto* padding = new QVBoxLayout(holder);
    padding->setContentsMargins(10, 0, 10, 16);
    padding->addWidget(m_listWidget);
    padding->addStretch(1);
    m_scroll->setWidget(holder);
}

void ListColumn::showHeader()
{
    m_title->setText(mainLists::title(m_list));
    shellLabels::setColour(m_title, shellPalette::titleColour(m_list));
    m_subtitle->setText(m_texts.subtitle(m_list));

    const std::vector<HeaderAction> actions = m_registry.headerActions(m_list);
    QStringList labels;
    for (const HeaderAction& action : actions)
        labels << action.label;
    if (labels != m_actionLabels) {
        m_actionLabels = labels;
        while (QLayoutItem* item = m_actionRow->takeAt(0)) {
            // A button may be the one being clicked: it goes once its click has been handled.
            item->widget()->hide();
            item->widget()->deleteLater();
            delete item;
        }
        for (qsizetype i = 0; i < labels.size(); ++i) {
            if (i > 0)
                m_actionRow->addWidget(shellLabels::label(m_actions, QStringLiteral("·"), 12, QFont::Normal,
                                                          shellPalette::tertiaryText()));
            QPushButton* button = shellLabels::linkButton(m_actions, labels.at(i), 12);
            const QString label = labels.at(i);
            connect(button, &QPushButton::clicked, this, [this, label] { trigger(label); });
            m_actionRow->addWidget(button);
        }
    }
    m_actions->setVisible(!actions.empty());

    // The hint stands only where there is no action.
    const auto hint = actions.empty() ? m_texts.hint(m_list) : std::nullopt;
    m_hint->setVisible(hint.has_value());
    m_hint->setText(hint ? hint->text : QString());
}

bool ListColumn::trigger(const QString& label)
{
    // The store may move on between drawing and the click: the action is looked up afresh.
    for (const HeaderAction& action : m_registry.headerActions(m_list)) {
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

#include "Tavrin/Analyses/Views/PromptsList.h"

#include "Tavrin/Analyses/PromptLibraryStore.h"
#include "Tavrin/Analyses/PromptTexts.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/MainRow.h"
#include "Tavrin/DesignKit/MainSection.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrin {

PromptsList::PromptsList(WibbeltStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_prompts(store.slice<PromptLibraryStore>()), m_rows(new QVBoxLayout)
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_rows);
    layout->addStretch();
    connect(&m_prompts, &PromptLibraryStore::listingChanged, this, &PromptsList::refresh);
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Navigation) && m_store.state().mainSelection != m_shownSelection)
            refresh();
    });
    refresh();
}

QList<MainRow*> PromptsList::rows() const
{
    return findChildren<MainRow*>();
}

void PromptsList::showEvent(QShowEvent* event)
{
    m_prompts.reloadPrompts(); // files changed elsewhere show each time the list is shown
    QWidget::showEvent(event);
}

bool PromptsList::event(QEvent* event)
{
    if (event->type() == Typography::scaleChangedEvent())
        m_fonts.apply(this);
    return QWidget::event(event);
}

void PromptsList::refresh()
{
    selectFirstWhenNothingIs();
    m_shownSelection = m_store.state().mainSelection;
    // A row may be the one whose click led here: it goes once its event is over.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    m_fonts = FontRoles();
    const auto& prompts = m_prompts.prompts();
    if (prompts.isEmpty()) {
        KitLabel* empty = prose(
            QStringLiteral("No prompts yet. “New Prompt” at the top right creates one — then you type it as /name in "
                           "Claude Code and as $name in Codex."),
            this);
        empty->setContentsMargins(10, 6, 10, 0);
        m_rows->addWidget(empty);
        empty->show();
    }
    for (const auto& prompt : prompts)
        addRow(promptTexts::rowTitle(prompt.name), promptTexts::rowSubtitle(prompt),
               PromptLibraryStore::routeOf(prompt.name));
    if (!m_prompts.claudeCommands().isEmpty()) {
        auto* section = new MainSection(QStringLiteral("Already in Claude Code"), this);
        m_rows->addWidget(section);
        section->show();
    }
    for (const auto& command : m_prompts.claudeCommands())
        addRow(u'/' + command.name, promptTexts::commandSubtitle(command), QStringLiteral("cmd:") + command.name);
    m_fonts.apply(this);
}

void PromptsList::selectFirstWhenNothingIs()
{
    if (!m_store.state().mainSelection && !m_prompts.prompts().isEmpty())
        m_store.setMainSelection(PromptLibraryStore::routeOf(m_prompts.prompts().first().name));
}

MainRow* PromptsList::addRow(const QString& title, const QString& subtitle, const QString& route)
{
    auto* row = new MainRow({std::nullopt, title, subtitle, std::nullopt, m_store.state().mainSelection == route},
                            this);
    connect(row, &MainRow::selectRequested, this, [this, route] { m_store.setMainSelection(route); });
    m_rows->addWidget(row);
    row->show(); // at once, not when the layout gets round to it
    return row;
}

} // namespace tavrin

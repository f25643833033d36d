/*
 * Builds the page of one report entry from the store's maintenance configuration. The constructor
 * connects to the store's change signal and fills the page at once; after that, a configuration
 * change runs refresh(), which empties the page's layout and puts a newly built DetailPage into
 * it. BerichtPageText supplies the texts and the kind, content() turns the kind into widgets, and
 * serviceContent() does so for the background service. The inner widgets are kept in no member, so
 * nothing is updated in place.
 */
#include "Tavrin/Rovivo/Views/BerichtPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Rovivo/BerichtPageText.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QBoxLayout>

namespace tavrin {

namespace {

// Every paragraph of these pages can be selected and copied.
KitLabel* paragraph(const QString& text)
{
    KitLabel* label = prose(PlatformText::shown(text));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QVBoxLayout* column(QWidget* owner, int spacing = 0)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The link is both sender and context of the connection, so `open` is released together with it.
void addLink(QVBoxLayout& layout, const QString& text, std::function<void()> open)
{
    auto* link = new LinkButton(text, 13);
    QObject::connect(link, &QPushButton::clicked, link, std::move(open));
    layout.addWidget(link, 0, Qt::AlignLeft);
}

} // namespace

BerichtPage::BerichtPage(WibbeltStore& store, QString kind, Sections remoteOrders, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_kind(std::move(kind)),
      m_remoteOrders(std::move(remoteOrders)),
      m_layout(column(this))
{
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        // Changes to other aspects leave the page as it is. Texts worked out from the current time
        // therefore stay as they were until the configuration changes or refresh() is called.
        if (aspects.testFlag(StoreAspect::Config))
            refresh();
    });
    refresh();
}

void BerichtPage::refresh()
{
    // The clock is read once, so that the heading and the content are worked out for the same
    // moment.
    const QDateTime now = m_store.now();
    const BerichtPageText text = BerichtPageText::of(m_kind, m_store.state().config.maintenance, now);
    // The old page has to go first, or the new one would be added below it.
    WidgetSwap::clear(*m_layout);
    m_layout->addWidget(new DetailPage(text.when, text.title, std::nullopt, content(text.kind, now)));
}

QWidget* BerichtPage::content(BerichtPageText::Kind kind, const QDateTime& now) const
{
    // Handled before `content` is created, since returning later would leave that parentless
    // widget without an owner.
    if (kind == BerichtPageText::Kind::Dienst)
        return serviceContent(now);
    const MaintenanceConfig& maintenance = m_store.state().config.maintenance;
    auto* content = new QWidget;
    QVBoxLayout* layout = column(content, 10);
    switch (kind) {
    case BerichtPageText::Kind::Woche: {
        auto* lines = new QWidget;
        QVBoxLayout* linesLayout = column(lines);
        for (const QString& line : BerichtPageText::weeklyLines(maintenance))
            linesLayout->addWidget(new PageLine({line}));
        layout->addWidget(lines);
        layout->addWidget(paragraph(QStringLiteral(
            "The Rovivo Service writes it once a week from what it already knows — without an AI call.")));
        break;
    }
    case BerichtPageText::Kind::Portfolio:
        layout->addWidget(paragraph(maintenance.portfolioSummary.value_or(QStringLiteral("Not computed yet."))));
        addLink(*layout, QStringLiteral("Open Portfolio Knowledge…"),
                [] { MainWindow::showTool(MainTool::Portfolio); });
        break;
    case BerichtPageText::Kind::Quartal:
        // Replaces the spacing of 10 set above, so the notices follow each other without a gap.
        // With no notices the content stays empty.
        layout->setSpacing(0);
        for (const QString& alert : maintenance.quarterlyAlerts)
            layout->addWidget(new PageLine({alert}));
        break;
    case BerichtPageText::Kind::Fern:
        layout->addWidget(paragraph(QStringLiteral("What iPhone and Watch started, newest first. Nothing changes until "
                                                   "the yes on the card; Undo restores the state before.")));
        // Calling an empty std::function would throw. The function runs again on every rebuild of
        // this page, so it must hand out new widgets each time.
        if (m_remoteOrders)
            for (QWidget* section : m_remoteOrders())
                layout->addWidget(section);
        break;
    // Already answered above; listed so that the switch names this kind too.
    case BerichtPageText::Kind::Dienst:
        break;
    }
    return content;
}

QWidget* BerichtPage::serviceContent(const QDateTime& now) const
{
    const MaintenanceConfig& maintenance = m_store.state().config.maintenance;
    auto* content = new QWidget;
    QVBoxLayout* layout = column(content);
    layout->addWidget(new PageHeading(QStringLiteral("Last Run")));
    layout->addSpacing(4);
    for (const BerichtPageText::Run& run : BerichtPageText::lastRuns(maintenance, now))
        layout->addWidget(new PageLine({run.text, run.note}));
    // This column has no spacing of its own, so the gaps around the budget text are set one by
    // one.
    layout->addSpacing(10);
    layout->addWidget(paragraph(BerichtPageText::budgetText(maintenance.budgetPerRun)));
    layout->addSpacing(10);
    addLink(*layout, QStringLiteral("Settings…"), [] {
        MainWindow::show(MainList::Einstellungen, MainRoute::of(RouteKind::Settings, QStringLiteral("Rovivo-Dienst")));
    });
    return content;
}

} // namespace tavrin

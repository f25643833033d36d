#include "Tavrin/Usage/Views/LimitsPage.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitPageText.h"
#include "Tavrin/Usage/LimitWarnings.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/UsageStore.h"
#include "Tavrin/Usage/Views/PageColumn.h"
#include "Tavrin/Usage/Views/PauseSection.h"
#include "Tavrin/Usage/Views/ResetsSection.h"
#include "Tavrin/Usage/WeekForecast.h"
#include "common/Locations.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>

namespace tavrin {

namespace {

// A heading and a paragraph, 8 points apart.
QWidget* explained(const QString& heading, const QString& text)
{
    auto* box = new QWidget;
    QVBoxLayout* layout = pageColumn(box, 8);
    layout->addWidget(new PageHeading(heading));
    layout->addWidget(prose(text));
    return box;
}

// The command on a faint rounded block, selectable, wrapping where it has blanks.
KitLabel* commandBlock(const QString& command)
{
    auto* block = new KitLabel(command);
    block->setObjectName(QStringLiteral("statusLineCommand"));
    block->points(11, QFont::Normal, FontDesign::monospaced).wrapping();
    block->setTextFormat(Qt::PlainText);
    block->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QColor fill = Color::quaternaryFill(block->palette());
    fill.setAlphaF(fill.alphaF() * 0.5);
    block->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px; padding: 8px;").arg(Color::css(fill)));
    return block;
}

} // namespace

LimitsPage::LimitsPage(WibbeltStore& store, QString tool, PageClock clock, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_usage(store.slice<UsageStore>()),
      m_tool(std::move(tool)),
      m_clock(std::move(clock)),
      m_layout(new QVBoxLayout(this)),
      m_resets(new ResetsSection(store, m_tool, m_clock))
{
    setObjectName(isClaude() ? QStringLiteral("claudeLimitsPage") : QStringLiteral("codexLimitsPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (isClaude())
        m_pause = new PauseSection(store, m_clock);
    connect(&store, &WibbeltStore::changed, this, &LimitsPage::storeChanged);
    connect(&m_usage, &UsageStore::limitsChanged, this, &LimitsPage::refresh);
    refresh();
    // Opening the page reads both agents' limits, Codex's logs too however fresh they are.
    m_usage.refreshClaudeLimits(m_clock(), true);
}

bool LimitsPage::isClaude() const
{
    return m_tool == LimitWatch::claude;
}

const std::optional<ClaudeUsage::Limits>& LimitsPage::limits() const
{
    return isClaude() ? m_usage.state().claudeLimits : m_usage.state().codexLimits;
}

void LimitsPage::readAgain()
{
    m_usage.refreshClaudeLimits(m_clock(), !isClaude()); // runs on by itself; the page follows the store
}

void LimitsPage::storeChanged(StoreAspects aspects)
{
    // The configuration decides whether spare quota is pulled forward.
    if (aspects & StoreAspect::Config)
        refresh();
}

void LimitsPage::refresh()
{
    const QDateTime now = m_clock();
    const QString nothing = isClaude() ? QStringLiteral("nothing reported yet")
                                       : QStringLiteral("no Codex session this week");
    auto* page = new DetailPage(LimitPageText::when(limits(), nothing, now),
                                isClaude() ? QStringLiteral("Claude Limits") : QStringLiteral("Codex Limits"),
                                LimitPageText::meta(limits(), now), content(now));
    // The kept sections moved into the new page before the old one goes.
    WidgetSwap::retire(m_page);
    m_page = page;
    m_layout->addWidget(page);
}

QWidget* LimitsPage::content(const QDateTime& now)
{
    auto* box = new QWidget;
    QVBoxLayout* layout = pageColumn(box, 22);
    layout->addWidget(subscription(now));
    if (const std::optional<LineText> pace = LimitPageText::paceLine(
            m_usage.limitWatch().pace(m_tool, std::nullopt, now)))
        layout->addWidget(new PageLine({pace->text, pace->note}));
    layout->addWidget(m_resets);
    if (QWidget* week = forecast(now))
        layout->addWidget(week);
    if (isClaude()) {
        layout->addWidget(notices());
        layout->addWidget(m_pause);
        layout->addWidget(whereFrom());
    } else {
        layout->addWidget(prose(QStringLiteral(
            "Codex writes its limits into every session itself (~/.codex/sessions) \u2014 Tavrin reads the newest "
            "values, there is nothing to set up. At 80% and at 95% you get one notice each, once per window; plus one "
            "per week when the week will not last at the average pace or a third would stay unused on the last day.")));
    }
    return box;
}

QWidget* LimitsPage::subscription(const QDateTime& now)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("subscription"));
    QVBoxLayout* layout = pageColumn(box, 0);
    layout->addWidget(
        new PageHeading(QStringLiteral("Your subscription"), QStringLiteral("Read Again"), [this] { readAgain(); }));
    layout->addSpacing(4);
    const auto rows = isClaude() ? LimitPageText::Rows::bothWindows : LimitPageText::Rows::asReported;
    for (const LineText& row : LimitPageText::subscriptionRows(limits(), rows, now))
        layout->addWidget(new PageLine({row.text, row.note}));
    return box;
}

QWidget* LimitsPage::forecast(const QDateTime& now)
{
    const LimitWarnings* warnings = m_usage.limitWarnings();
    const bool pullsForward = isClaude() && warnings && warnings->claudeQuotaToSpare(now);
    const std::optional<QString> text = ClaudeUsage::weekForecast(limits(), m_tool, pullsForward, now);
    if (!text)
        return nullptr;
    QWidget* box = explained(QStringLiteral("Forecast for the week"), *text);
    box->setObjectName(QStringLiteral("weekForecast"));
    return box;
}

QWidget* LimitsPage::notices()
{
    return explained(
        QStringLiteral("What Tavrin does"),
        QStringLiteral(
            "At 80% and at 95% you get one notice each, once per window. If the pace of the last hour says the limit "
            "is reached within an hour, you get an early warning. If the week will not last until the reset at the "
            "average pace, or a third stays unused on the last day, you get one notice per week \u2014 and with unused "
            "quota the Rovivo Service pulls its runs due next week forward. From 90% it pauses its AI runs \u2014 it "
            "uses the same subscription."));
}

QWidget* LimitsPage::whereFrom()
{
    QWidget* box = explained(
        QStringLiteral("Where the values come from"),
        QStringLiteral("Claude Code reports the limits to your status line and to every run Tavrin starts itself. So "
                       "that your own sessions report them too, add this line at the end of your status line script "
                       "(after input=$(cat)):"));
    const QString command = LimitPageText::statusLineCommand(ClaudeUsage::limitsFilePath(), locations::homeDir());
    auto* layout = qobject_cast<QVBoxLayout*>(box->layout());
    layout->addWidget(commandBlock(command));
    auto* copy = new LinkButton(QStringLiteral("Copy Line"));
    connect(copy, &LinkButton::clicked, this, [command] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(command);
    });
    layout->addWidget(copy, 0, Qt::AlignLeft);
    return box;
}

} // namespace tavrin

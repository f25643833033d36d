/*
 * Builds the limits page for one tool and keeps its texts current. The constructor lays out the
 * fixed sections once through content(); refresh() then takes one time from the clock and fills
 * the heading's texts and three slots, the subscription rows, the pace and the forecast, from the
 * usage store. A slot gets a key made from its texts together with a function that builds the
 * widget, so that unchanged texts need no new widgets. Changed limits and a changed configuration
 * both lead back to refresh(), while a read only asks the store and leaves the drawing to those
 * signals.
 */
#include "Tavrin/Usage/Views/LimitsPage.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/Prose.h"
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
    // Left to guess, the label could take a shell line with angle brackets for rich text and
    // swallow part of it.
    block->setTextFormat(Qt::PlainText);
    block->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QColor fill = Color::quaternaryFill(block->palette());
    // Halves the palette's own transparency instead of setting a fixed one: an alpha of 0.1
    // becomes 0.05, so the block stays faint in light and dark palettes.
    fill.setAlphaF(fill.alphaF() * 0.5);
    block->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px; padding: 8px;").arg(Color::css(fill)));
    return block;
}

// What a part of ruled lines shows, to build it again only when that changes.
QString keyOf(const std::vector<LineText>& lines)
{
    // The 0 or 1 after each note tells a missing note from an empty one: "A" without a note gives
    // the parts "A", "", "0", with an empty note "A", "", "1". No lines at all give an empty key.
    QStringList parts;
    for (const LineText& line : lines)
        parts << line.text << line.note.value_or(QString()) << QString::number(line.note.has_value());
    return parts.join(u'\n');
}

// Stacks the lines without a gap. An empty list would still give a widget, which is why showPace()
// checks for that case itself.
QWidget* lineColumn(const std::vector<LineText>& lines)
{
    auto* box = new QWidget;
    QVBoxLayout* layout = pageColumn(box, 0);
    for (const LineText& line : lines)
        layout->addWidget(new PageLine({line.text, line.note}));
    return box;
}

} // namespace

// The parameters `tool` and `clock` are moved from here, so the resets section must be given the
// members. That works because the class declares m_tool and m_clock before m_resets, and members
// are initialised in the order of their declaration. The slots start without a parent and get one
// when content() puts them into its layout.
LimitsPage::LimitsPage(WibbeltStore& store, QString tool, PageClock clock, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_usage(store.slice<UsageStore>()),
      m_tool(std::move(tool)),
      m_clock(std::move(clock)),
      m_resets(new ResetsSection(store, m_tool, m_clock)),
      m_subscriptionRows(new PartSlot),
      m_pace(new PartSlot),
      m_forecast(new PartSlot)
{
    setObjectName(isClaude() ? QStringLiteral("claudeLimitsPage") : QStringLiteral("codexLimitsPage"));
    // Has to exist before content() runs below, which puts it into the column. On Codex's page it
    // stays null.
    if (isClaude())
        m_pause = new PauseSection(store, m_clock);
    m_page = new DetailPage(QString(), isClaude() ? QStringLiteral("Claude Limits") : QStringLiteral("Codex Limits"),
                            std::nullopt, content());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    connect(&store, &WibbeltStore::changed, this, &LimitsPage::storeChanged);
    connect(&m_usage, &UsageStore::limitsChanged, this, &LimitsPage::refresh);
    // Draws what the store already holds, so that the page has its texts before the read below
    // brings newer ones. The signals are connected by then, so no result of that read is missed.
    refresh();
    // Opening the page reads both agents' limits, Codex's logs too however fresh they are.
    m_usage.refreshClaudeLimits(m_clock(), true);
}

bool LimitsPage::isClaude() const
{
    // Any tool other than LimitWatch::claude is treated as Codex throughout the page.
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
    // One time serves all parts, so that two texts of the same refresh cannot disagree because a
    // minute turned in between.
    const QDateTime now = m_clock();
    const QString nothing = isClaude() ? QStringLiteral("nothing reported yet")
                                       : QStringLiteral("no Codex session this week");
    m_page->setWhen(LimitPageText::when(limits(), nothing, now));
    m_page->setMeta(LimitPageText::meta(limits(), now));
    showSubscription(now);
    showPace(now);
    showForecast(now);
}

QWidget* LimitsPage::content()
{
    // Runs once, from the constructor. The slots are added while still empty to fix their place: a
    // forecast that turns up later still appears between the resets and the texts below.
    auto* box = new QWidget;
    QVBoxLayout* layout = pageColumn(box, 22);
    layout->addWidget(subscription());
    layout->addWidget(m_pace);
    layout->addWidget(m_resets);
    layout->addWidget(m_forecast);
    if (isClaude()) {
        layout->addWidget(notices());
        layout->addWidget(m_pause);
        layout->addWidget(whereFrom());
    } else {
        // The thresholds in this text are typed in, not read from the code that applies them, so a
        // change there needs a change here and in notices().
        layout->addWidget(prose(QStringLiteral(
            "Codex writes its limits into every session itself (~/.codex/sessions) \u2014 Tavrin reads the newest "
            "values, there is nothing to set up. At 80% and at 95% you get one notice each, once per window; plus one "
            "per week when the week will not last at the average pace or a third would stay unused on the last day.")));
    }
    return box;
}

QWidget* LimitsPage::subscription()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("subscription"));
    // No spacing in this column, so the ruled lines meet; only the heading gets its 4 points of
    // distance.
    QVBoxLayout* layout = pageColumn(box, 0);
    layout->addWidget(
        new PageHeading(QStringLiteral("Your subscription"), QStringLiteral("Read Again"), [this] { readAgain(); }));
    layout->addSpacing(4);
    layout->addWidget(m_subscriptionRows);
    return box;
}

void LimitsPage::showSubscription(const QDateTime& now)
{
    const auto rows = isClaude() ? LimitPageText::Rows::bothWindows : LimitPageText::Rows::asReported;
    const std::vector<LineText> lines = LimitPageText::subscriptionRows(limits(), rows, now);
    // The function refers to the local `lines`, so it is good only while put() runs and must not
    // be kept for later.
    m_subscriptionRows->put(keyOf(lines), [&lines] { return lineColumn(lines); });
}

void LimitsPage::showPace(const QDateTime& now)
{
    const std::optional<LineText> pace = LimitPageText::paceLine(m_usage.limitWatch().pace(m_tool, std::nullopt, now));
    // Turns the optional line into a list of none or one, so that keyOf() and lineColumn() serve
    // here too. Without a pace the key is empty and the function returns null instead of an empty
    // column.
    const std::vector<LineText> lines = pace ? std::vector{*pace} : std::vector<LineText>();
    m_pace->put(keyOf(lines), [&lines]() -> QWidget* { return lines.empty() ? nullptr : lineColumn(lines); });
}

void LimitsPage::showForecast(const QDateTime& now)
{
    const LimitWarnings* warnings = m_usage.limitWarnings();
    // Tested from left to right: Codex's page never asks the warnings, and a null pointer counts
    // as nothing pulled forward.
    const bool pullsForward = isClaude() && warnings && warnings->claudeQuotaToSpare(now);
    const std::optional<QString> text = ClaudeUsage::weekForecast(limits(), m_tool, pullsForward, now);
    // The leading plus keeps a forecast apart from none even if its text is empty: "abc" gives the
    // key "+abc", an empty text "+", and no forecast the empty key.
    m_forecast->put(text ? u'+' + *text : QString(), [&text]() -> QWidget* {
        if (!text)
            return nullptr;
        QWidget* box = explained(QStringLiteral("Forecast for the week"), *text);
        box->setObjectName(QStringLiteral("weekForecast"));
        return box;
    });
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
    // The cast relies on explained() laying out its box with pageColumn(), which installs a
    // QVBoxLayout. With another kind of layout it would give null, and the next line would fail.
    auto* layout = qobject_cast<QVBoxLayout*>(box->layout());
    layout->addWidget(commandBlock(command));
    auto* copy = new LinkButton(QStringLiteral("Copy Line"));
    // Captures the string by value, because the click comes long after this method has returned.
    // The clipboard thus gets the very line shown in the block.
    connect(copy, &LinkButton::clicked, this, [command] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(command);
    });
    layout->addWidget(copy, 0, Qt::AlignLeft);
    return box;
}

} // namespace tavrin

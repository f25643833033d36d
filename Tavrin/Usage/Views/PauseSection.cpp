/*
 * Shows the active pause signals and lets the user send or withdraw them and switch the automatic
 * one. The buttons hand their request to the limit watch's pause object and do not touch the
 * lines; refresh() draws those from the store's state when the limits change, and once a minute.
 * The switch goes another way: it writes to the configuration and saves it, and storeChanged()
 * brings it back in line when the configuration changes elsewhere.
 */
#include "Tavrin/Usage/Views/PauseSection.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageList.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/PauseText.h"
#include "Tavrin/Usage/UsageStore.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

namespace tavrin {

namespace {

constexpr int minuteMs = 60 * 1000;

KitLabel* smallNote(const QString& text)
{
    auto* label = new KitLabel(text);
    label->points(13).tone(KitLabel::Tone::secondary).wrapping();
    return label;
}

} // namespace

PauseSection::PauseSection(WibbeltStore& store, PageClock clock, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_usage(store.slice<UsageStore>()),
      m_clock(std::move(clock)),
      m_active(new QWidget),
      m_lines(pageList(QStringLiteral("activePauseSignals"))),
      m_onForecast(new QCheckBox)
{
    setObjectName(QStringLiteral("pauseSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new PageHeading(QStringLiteral("Have all sessions save")));
    column->addWidget(smallNote(QStringLiteral(
        "Every running Claude Code and Codex session gets the notice exactly once after its next step: commit the "
        "work, write a hand-over into STATE.md, stop background processes, then pause \u2014 so the other tool can "
        "carry on there. With the early warning only the tool whose limit runs out is told; the signal lasts two "
        "hours.")));
    // The lines, the withdraw button and its note share one widget, so that refresh() can hide
    // them together when no signal is active.
    auto* active = new QVBoxLayout(m_active);
    active->setContentsMargins(0, 0, 0, 0);
    active->setSpacing(8);
    active->addWidget(m_lines);
    auto* withdrawButton = new LinkButton(QStringLiteral("Withdraw Signal"));
    connect(withdrawButton, &LinkButton::clicked, this, &PauseSection::withdraw);
    active->addWidget(withdrawButton, 0, Qt::AlignLeft);
    active->addWidget(smallNote(QStringLiteral("Sessions that already got the notice still pause \u2014 new ones no "
                                               "longer get it.")));
    column->addWidget(m_active);

    auto* send = new QPushButton(QStringLiteral("Have All Sessions Save Now"));
    send->setFont(bfont(send, 12));
    connect(send, &QPushButton::clicked, this, &PauseSection::sendNow);
    column->addWidget(send, 0, Qt::AlignLeft);

    column->addWidget(forecastSwitch());

    // A signal lapses by the clock alone, without a word from the store, so its line can stand for
    // up to about a minute too long.
    auto* minute = new QTimer(this);
    connect(minute, &QTimer::timeout, this, &PauseSection::refresh);
    minute->start(minuteMs);
    connect(&store, &WibbeltStore::changed, this, &PauseSection::storeChanged);
    connect(&m_usage, &UsageStore::limitsChanged, this, &PauseSection::refresh);
    refresh();
}

// The switch and its words beside it: they wrap where the page is narrow, and a click on them
// switches too.
QWidget* PauseSection::forecastSwitch()
{
    const QString text = QStringLiteral("On the early warning, have the affected tool\u2019s sessions save");
    m_onForecast->setObjectName(QStringLiteral("pauseOnForecast"));
    // The checkbox has no text of its own, as the words are a separate label, so a screen reader
    // needs the name set here.
    m_onForecast->setAccessibleName(text);
    // Set before the connection below, so that showing the stored value does not count as a change
    // and save the configuration.
    m_onForecast->setChecked(m_store.state().config.pauseSignalOnForecast);
    connect(m_onForecast, &QCheckBox::toggled, this, &PauseSection::setOnForecast);
    auto* words = new KitLabel(text);
    words->points(12).wrapping();
    // The label does not switch anything by itself; eventFilter() sees its mouse events through
    // this and compares their source with m_switchWords.
    words->installEventFilter(this);
    m_switchWords = words;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_onForecast, 0, Qt::AlignTop);
    layout->addWidget(words, 1);
    return row;
}

bool PauseSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_switchWords && event->type() == QEvent::MouseButtonRelease) {
        // click() works like a press on the box itself: it sends toggled, which leads to
        // setOnForecast(). Returning true keeps the release from the label.
        m_onForecast->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PauseSection::storeChanged(StoreAspects aspects)
{
    if (aspects & StoreAspect::Config) {
        // Without the blocker, setChecked() would send toggled, and setOnForecast() would change
        // and save the configuration that has just been reported.
        const QSignalBlocker quiet(m_onForecast);
        m_onForecast->setChecked(m_store.state().config.pauseSignalOnForecast);
    }
}

void PauseSection::refresh()
{
    std::vector<ListRow> rows;
    for (const PauseText::ActiveLine& active : PauseText::activeLines(m_usage.state().pauseSignals, m_clock()))
        rows.push_back(pageRow(active.key, active.line.text, active.line.note.value_or(QString())));
    // Has to be asked before the next line, which moves the rows away.
    m_active->setHidden(rows.empty());
    m_lines->rows().setRows(std::move(rows));
}

void PauseSection::sendNow()
{
    // Addresses both tools at once and stamps the signal with the same clock that refresh() judges
    // it by.
    m_usage.limitWatch().pause().send({PauseSignal::Tool::claude, PauseSignal::Tool::codex}, std::nullopt, std::nullopt,
                                      m_clock());
}

void PauseSection::withdraw()
{
    m_usage.limitWatch().pause().clear(m_clock());
}

void PauseSection::setOnForecast(bool on)
{
    // The change goes in before the save, so that the new value is what gets saved.
    m_store.changeConfig([on](WibbeltConfig& config) { config.pauseSignalOnForecast = on; });
    m_store.saveConfig();
}

} // namespace tavrin

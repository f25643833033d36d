/*
 * Turns a set of readings into a column of gauge rows and rebuilds that column at each refresh.
 * The source callback already runs in the constructor, then on show and at each timer tick; the
 * timer stops while the widget is hidden. Rows are replaced rather than updated, so a pointer to
 * one must not be kept across refresh().
 */
#include "Tavrin/MenuBar/Views/MacGauges.h"

#include "Tavrin/DesignKit/GaugeRow.h"
#include "Tavrin/DesignKit/HoverButton.h"
#include "Tavrin/DesignKit/WidgetSwap.h"

#include <QBoxLayout>
#include <QTimer>

namespace tavrin {

std::vector<MacGauges::Gauge> MacGauges::gauges(const Inputs& inputs)
{
    // Storage is listed even without a worst volume, only its route is missing; a volume named
    // Data gives “vol:Data”.
    std::vector<Gauge> made{
        {QStringLiteral("CPU"), GaugeReadings::cpu(inputs.cpuShare), QStringLiteral("mac:cpu")},
        {QStringLiteral("Memory"), GaugeReadings::memory(inputs.memoryPressure, inputs.memoryShare),
         QStringLiteral("mac:memory")},
        {QStringLiteral("Storage"), GaugeReadings::disk(inputs.worstVolume),
         inputs.worstVolume ? std::optional(QStringLiteral("vol:") + inputs.worstVolumeName) : std::nullopt},
        {QStringLiteral("Claude Limit"), GaugeReadings::limit(inputs.claudeWorst), QStringLiteral("claude:limits")},
    };
    if (inputs.codexWorst)
        made.push_back(
            {QStringLiteral("Codex Limit"), GaugeReadings::limit(inputs.codexWorst), QStringLiteral("codex:limits")});
    return made;
}

MacGauges::MacGauges(std::function<Inputs()> source, bool clickable, QWidget* parent)
    : QWidget(parent),
      m_source(std::move(source)),
      m_clickable(clickable),
      m_column(new QVBoxLayout(this)),
      m_timer(new QTimer(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(7);
    m_timer->setInterval(std::chrono::seconds(30));
    connect(m_timer, &QTimer::timeout, this, &MacGauges::refresh);
    refresh();
}

void MacGauges::showEvent(QShowEvent* event)
{
    // Readings can be old after a hidden spell, so they are renewed at once instead of at the
    // first tick.
    refresh();
    m_timer->start();
    QWidget::showEvent(event);
}

void MacGauges::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

void MacGauges::setInterval(std::chrono::milliseconds interval)
{
    m_timer->setInterval(interval);
}

void MacGauges::refresh()
{
    WidgetSwap::clear(*m_column);
    for (const Gauge& gauge : gauges(m_source())) {
        auto* row = new GaugeRow(gauge.label, gauge.reading);
        if (!m_clickable) {
            m_column->addWidget(row);
            continue;
        }
        auto* button = new HoverButton(row, 4);
        button->setToolTip(QStringLiteral("Open ") + gauge.label + QStringLiteral(" in Tavrin"));
        // The route is copied because the gauge lives only for this loop. It can be empty for
        // storage, so receivers of opened() must expect none.
        connect(button, &HoverButton::clicked, this, [this, route = gauge.route] { Q_EMIT opened(route); });
        m_column->addWidget(button);
    }
}

} // namespace tavrin

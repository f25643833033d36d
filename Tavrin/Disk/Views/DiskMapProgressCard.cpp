/*
 * Shows a running disk measurement as a time, a bar and a line of steps, all derived anew from the
 * store on each refresh. The timer moves the time and the bar along between the store's signals,
 * and progressChanged brings in a new step without waiting for the next tick. The length of the
 * last measurement serves as the estimate; without one the bar only shows that work goes on.
 */
#include "Tavrin/Disk/Views/DiskMapProgressCard.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "common/StatusText.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

DiskMapProgressCard::DiskMapProgressCard(DiskStore& disk, QWidget* parent)
    : QWidget(parent),
      m_disk(disk),
      m_time(new KitLabel),
      m_bar(new QProgressBar),
      m_explanation(new KitLabel),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("diskMapProgressCard"));
    // A subclass of QWidget does not draw a style sheet's background by itself. Without this
    // attribute the card's fill and border would be missing.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#diskMapProgressCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(Color::css(Color::withOpacity(Color::systemBlue(), 0.08)),
                           Color::css(Color::withOpacity(Color::systemBlue(), 0.4))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* title = new KitLabel(QStringLiteral("Measuring the whole disk"));
    title->points(15, QFont::DemiBold);
    m_time->points(12).tone(KitLabel::Tone::secondary);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_time);
    column->addLayout(header);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    m_bar->setRange(0, 1000);
    column->addWidget(m_bar);
    auto* steps = new QHBoxLayout;
    steps->setSpacing(14);
    steps->addStretch(1);
    // One label per step, in the order of measureSteps. refresh uses one index for both, so that
    // list must not get shorter while the card lives.
    for (int i = 0; i < diskText::measureSteps().size(); ++i) {
        auto* step = new KitLabel;
        step->points(12);
        m_steps.push_back(step);
        steps->addWidget(step);
    }
    steps->addStretch(1);
    column->addLayout(steps);
    m_explanation->points(12).tone(KitLabel::Tone::secondary).wrapping();
    column->addWidget(m_explanation);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &DiskMapProgressCard::refresh);
    m_timer->start();
    connect(&disk, &DiskStore::progressChanged, this, &DiskMapProgressCard::refresh);
    refresh();
}

void DiskMapProgressCard::refresh()
{
    const QDateTime now = m_disk.now();
    const double elapsed = m_disk.diskMapStartedAt() ? double(m_disk.diskMapStartedAt()->msecsTo(now)) / 1000.0 : 0;
    std::optional<double> last;
    // A missing or zero duration counts as no last time, which also keeps the division for the bar
    // from having a zero divisor.
    if (m_disk.diskMap() && m_disk.diskMap()->duration && *m_disk.diskMap()->duration > 0)
        last = m_disk.diskMap()->duration;
    QString time = diskText::minutes(elapsed);
    if (last)
        time += QStringLiteral(" · last time ") + diskText::minutes(*last);
    m_time->setText(time);
    if (last) {
        // Set again each time, because an earlier refresh without a last duration leaves the range
        // at 0 to 0.
        m_bar->setRange(0, 1000);
        // With a last time of 200 s, 50 s elapsed give 0.25 and the value 250. 300 s give 1.5,
        // which is cut to 0.95 and stands at 950, so an overrun does not look finished.
        m_bar->setValue(int(std::min(elapsed / *last, 0.95) * 1000));
    } else {
        m_bar->setRange(0, 0); // indeterminate
    }
    const int current = diskText::stepIndex(m_disk.diskMapStep());
    // If the current index is 2, steps 0 and 1 get the done mark, step 2 the dotted ring and the
    // primary tone, and the later ones an empty ring.
    for (int i = 0; i < int(m_steps.size()); ++i) {
        const QString mark = i < current ? statusText::doneMark() + u' '
            : i == current               ? QStringLiteral("◌ ")
                                         : QStringLiteral("○ ");
        m_steps[std::size_t(i)]->setText(mark + diskText::measureSteps()[i]);
        m_steps[std::size_t(i)]->tone(i == current ? KitLabel::Tone::primary : KitLabel::Tone::secondary);
    }
    m_explanation->setText(
        last
            ? QStringLiteral("The map below is from last time; it is replaced as soon as the measurement is done.")
            : QStringLiteral("The first time takes a few minutes — then the map shows up here. You can keep working."));
}

QString DiskMapProgressCard::timeText() const
{
    return m_time->text();
}

QString DiskMapProgressCard::stepLine() const
{
    QStringList parts;
    for (const KitLabel* step : m_steps)
        parts << step->text();
    return parts.join(QStringLiteral("  "));
}

} // namespace tavrin

/*
 * Draws a calendar of seven columns and up to six week rows, with to-do and goal chips inside the
 * day cells, and turns clicks into signals. Geometry is not stored: cellRect places the cells and
 * hits() derives the chip areas from the days, the fonts and the widget's size. Painting, clicks
 * and tooltips all go through hits(), so what is drawn is what reacts. paintCell repeats the same
 * vertical steps to place its "more" counters, so a change to the spacing has to be made in both.
 */
#include "Tavrin/Goals/Views/WeeksGrid.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/Shapes.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tavrin {

namespace {

constexpr int cellGap = 4;
constexpr int inset = 5;
constexpr int minimumCell = 74;
constexpr int lineGap = 3;
constexpr int todoSymbolSide = 7; // the circle leading a to-do chip
constexpr int todoSymbolGap = 3;
const std::array<const char*, 7> weekdayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const QString dayTip = QStringLiteral("Click for a new to-do on this day");

QColor accentOf(const QPalette& palette)
{
    return palette.color(QPalette::Highlight);
}

} // namespace

WeeksGrid::WeeksGrid(LocalCalendar calendar, QWidget* parent) : QWidget(parent), m_calendar(std::move(calendar))
{
    setObjectName(QStringLiteral("weeksGrid"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The position in the vector decides the cell, so the first day must be a Monday to match the
// weekday names, and more than 42 days would run below the sixth row. Chip areas follow by
// themselves, as they are computed on demand.
void WeeksGrid::setDays(std::vector<CalendarDay> days)
{
    m_days = std::move(days);
    update();
}

// Includes the gap below the weekday names, so cells can start right at this height; paintEvent
// takes the gap off again to centre the names.
int WeeksGrid::headerHeight() const
{
    return QFontMetrics(bfont(this, TextStyle::caption)).height() + cellGap;
}

int WeeksGrid::chipHeight() const
{
    return QFontMetrics(bfont(this, TextStyle::caption2)).height() + 4;
}

// Seven columns of 60 with six gaps make 444 wide; six rows of 74 with five gaps make 464 plus the
// header.
QSize WeeksGrid::minimumSizeHint() const
{
    return {7 * 60 + 6 * cellGap, headerHeight() + 6 * minimumCell + 5 * cellGap};
}

QSize WeeksGrid::sizeHint() const
{
    return {7 * 110 + 6 * cellGap, headerHeight() + 6 * 96 + 5 * cellGap};
}

// At a width of 794 a column is (794 - 24) / 7 = 110 wide, so index 9 lands in row 1, column 2, at
// x = 2 * 114 = 228. Integer division can leave a few pixels unused at the right. In a widget that
// is too low, rows keep their minimum height and run past the bottom edge.
QRect WeeksGrid::cellRect(int index) const
{
    const int columnWidth = (width() - 6 * cellGap) / 7;
    const int rowHeight = std::max(minimumCell, (height() - headerHeight() - 5 * cellGap) / 6);
    const int row = index / 7;
    const int column = index % 7;
    return {column * (columnWidth + cellGap), headerHeight() + row * (rowHeight + cellGap), columnWidth, rowHeight};
}

// Lists the clickable areas, day by day. Within a day the chips must come before the cell that
// contains them, because hitAt takes the first match; with the cell first, no chip could be
// clicked.
std::vector<WeeksGrid::Hit> WeeksGrid::hits() const
{
    std::vector<Hit> all;
    const int chip = chipHeight();
    const int dateLine = QFontMetrics(bfont(this, TextStyle::caption, false)).height();
    const int counterLine = QFontMetrics(bfont(this, TextStyle::caption2)).height();
    for (int index = 0; index < int(m_days.size()); ++index) {
        const CalendarDay& day = m_days[std::size_t(index)];
        const QRect cell = cellRect(index);
        const QRect inner = cell.adjusted(inset, inset, -inset, -inset);
        int y = inner.top() + dateLine + lineGap;
        const auto place = [&](Hit hit) {
            // QRect::bottom() is the last row inside, hence the + 1: with an inner area from 0 to
            // 63, a chip of 17 at y = 47 ends at 64 and just fits. As y only grows and chips share
            // one height, once a chip fails to fit, the later ones in that cell fail too.
            if (y + chip > inner.bottom() + 1)
                return; // a short cell shows what fits
            hit.rect = QRect(inner.left(), y, inner.width(), chip);
            hit.day = day.day;
            all.push_back(std::move(hit));
            y += chip + lineGap;
        };
        for (qsizetype at = 0; at < std::min<qsizetype>(qsizetype(day.todos.size()), CalendarDay::todoChips); ++at) {
            const CalendarTodo& todo = day.todos[std::size_t(at)];
            place({.kind = Hit::Kind::Todo, .id = todo.id, .text = todo.text, .tip = todo.text});
        }
        // Leaves room for the to-do counter that paintCell draws between the to-do chips and the
        // goal chips.
        if (!day.moreTodos().isEmpty())
            y += counterLine + lineGap;
        for (qsizetype at = 0; at < std::min<qsizetype>(qsizetype(day.goals.size()), CalendarDay::goalChips); ++at) {
            const GoalEntry& entry = day.goals[std::size_t(at)];
            place({.kind = Hit::Kind::Goal,
                   .id = entry.goal.id,
                   .text = entry.goal.text,
                   .tip = entry.goal.text + QStringLiteral(" · ") + entry.status.label(),
                   .reached = entry.status.isReached()});
        }
        // The whole cell stands for the day, so a click beside the chips, or on a counter, means a
        // new to-do on that day.
        all.push_back({.kind = Hit::Kind::Day, .rect = cell, .day = day.day, .tip = dayTip});
    }
    return all;
}

// Returns a copy, since the list it searches is temporary. Points in the header or in the gaps
// between cells hit nothing.
std::optional<WeeksGrid::Hit> WeeksGrid::hitAt(const QPoint& point) const
{
    for (const Hit& hit : hits()) {
        if (hit.rect.contains(point))
            return hit;
    }
    return std::nullopt;
}

void WeeksGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    painter.setFont(bfont(this, TextStyle::caption));
    painter.setPen(Color::secondary(colors));
    const int columnWidth = (width() - 6 * cellGap) / 7;
    for (int column = 0; column < 7; ++column) {
        painter.drawText(QRect(column * (columnWidth + cellGap), 0, columnWidth, headerHeight() - cellGap),
                         Qt::AlignCenter, QString::fromLatin1(weekdayNames[std::size_t(column)]));
    }
    // All cells are painted before the chips, as a cell's background would otherwise cover them.
    for (int index = 0; index < int(m_days.size()); ++index)
        paintCell(painter, m_days[std::size_t(index)], cellRect(index));
    // The chips over their cells.
    const QFont chipFont = bfont(this, TextStyle::caption2);
    const QColor accent = accentOf(colors);
    for (const Hit& hit : hits()) {
        if (hit.kind == Hit::Kind::Day)
            continue;
        const bool goal = hit.kind == Hit::Kind::Goal;
        const bool reached = hit.reached;
        // Goals take the accent colour, fainter once reached; to-dos take the neutral secondary
        // colour.
        const QColor fill = goal ? Color::withOpacity(accent, reached ? 0.08 : 0.18)
                                 : Color::withOpacity(Color::secondary(colors), 0.18);
        Shapes::rounded(painter, QRectF(hit.rect), 4, fill);
        // Works on a copy, so a reached goal's strikeout does not carry over to the next chip.
        QFont font = chipFont;
        font.setStrikeOut(reached);
        painter.setFont(font);
        painter.setPen(Color::primary(colors));
        QRect label = hit.rect.adjusted(5, 0, -5, 0);
        if (!goal) {
            // A to-do's chip leads with a small circle, at a fixed size like the system's 7-point symbol.
            const QRectF circle(label.left(), label.center().y() - todoSymbolSide / 2.0 + 0.5, todoSymbolSide,
                                todoSymbolSide);
            Icons::paint(painter, circle, QStringLiteral("circle"), Color::primary(colors));
            // Moves only the left edge, so the label narrows by 7 + 3 = 10 and the text is elided
            // to the width that is left.
            label.setLeft(label.left() + todoSymbolSide + todoSymbolGap);
        }
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(hit.text, Qt::ElideRight, label.width()));
    }
}

void WeeksGrid::paintCell(QPainter& painter, const CalendarDay& day, const QRect& cell) const
{
    const QPalette& colors = palette();
    const QColor accent = accentOf(colors);
    Shapes::rounded(painter, QRectF(cell), 6, Color::withOpacity(Color::secondary(colors), day.past ? 0.03 : 0.07));
    // The half-pixel inset puts the centre of the 1-wide outline in the middle of a pixel, which
    // keeps it sharp under antialiasing and inside the cell.
    if (day.isToday)
        Shapes::rounded(painter, QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 6, Qt::transparent,
                        Shapes::Stroke{Color::withOpacity(accent, 0.6), 1});
    const QRect inner = cell.adjusted(inset, inset, -inset, -inset);
    painter.setFont(bfont(this, TextStyle::caption, false));
    QFont date = painter.font();
    date.setBold(day.firstOfMonth || day.isToday);
    painter.setFont(date);
    painter.setPen(day.isToday ? accent : day.past ? Color::tertiary(colors) : Color::primary(colors));
    const int dateLine = QFontMetrics(date).height();
    painter.drawText(QRect(inner.left(), inner.top(), inner.width(), dateLine), Qt::AlignLeft | Qt::AlignVCenter,
                     day.label(m_calendar));
    // The counters below the chips they stand for.
    const QFont counter = bfont(this, TextStyle::caption2);
    const int chip = chipHeight();
    const int counterLine = QFontMetrics(counter).height();
    painter.setFont(counter);
    painter.setPen(Color::secondary(colors));
    // Starts below the to-do chips, with the same steps as hits(): with a date line of 15, chips
    // of 17 and two to-dos shown, the counter begins 15 + 3 + 2 * (17 + 3) = 58 below the inner
    // top.
    int y = inner.top() + dateLine + lineGap
        + int(std::min<qsizetype>(qsizetype(day.todos.size()), CalendarDay::todoChips)) * (chip + lineGap);
    // A counter that would cross the inner bottom edge is left out rather than clipped.
    const auto counterAt = [&](const QString& more) {
        if (y + counterLine <= inner.bottom() + 1)
            painter.drawText(QRect(inner.left(), y, inner.width(), counterLine), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(counter).elidedText(more, Qt::ElideRight, inner.width()));
    };
    if (const QString more = day.moreTodos(); !more.isEmpty()) {
        counterAt(more);
        // Advances only when there is a to-do counter, just as hits() does, so the goals' counter
        // lines up below the goal chips.
        y += counterLine + lineGap;
    }
    y += int(std::min<qsizetype>(qsizetype(day.goals.size()), CalendarDay::goalChips)) * (chip + lineGap);
    if (const QString more = day.moreGoals(); !more.isEmpty())
        counterAt(more);
}

void WeeksGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The point of release decides what was chosen. A chip reports its id, the rest of a cell its
    // day.
    const auto hit = hitAt(event->position().toPoint());
    if (!hit)
        return;
    switch (hit->kind) {
    case Hit::Kind::Todo:
        Q_EMIT todoChosen(hit->id);
        break;
    case Hit::Kind::Goal:
        Q_EMIT goalChosen(hit->id);
        break;
    case Hit::Kind::Day:
        Q_EMIT newTodoOn(hit->day);
        break;
    }
}

// Tooltips are answered here because the chips are painted areas, not child widgets. Passing the
// hit's rectangle makes Qt hide the tip once the pointer leaves that area, so moving to the
// neighbouring chip can bring up its own text. Returning true marks the event as handled, and
// QWidget's own tooltip handling is not reached.
bool WeeksGrid::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    if (const auto hit = hitAt(help->pos()))
        QToolTip::showText(help->globalPos(), hit->tip, this, hit->rect);
    else
        QToolTip::hideText();
    return true;
}

} // namespace tavrin

/*
 * Draws one month as a grid of day buttons and reports the day clicked. There is no partial
 * update: step(), setSelection() and a click each change the members and then call rebuild(),
 * which discards the old cells and lays out new ones for shownMonth(). m_month holds the month
 * paged to, apart from m_selection, so paging neither changes the selection nor emits picked().
 */
#include "Tavrin/Goals/Views/GoalMonthPicker.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Goals/GoalDates.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace tavrin {

namespace {

constexpr int cellWidth = 40;
constexpr int cellHeight = 32;
constexpr int gap = 2;

QToolButton* pageButton(const QString& symbol, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    constexpr int side = 14;
    button->setIcon(QIcon(Icons::pixmap(symbol, side, Color::primary(button->palette()), button->devicePixelRatioF())));
    button->setIconSize(QSize(side, side));
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setAutoRaise(true);
    button->setFixedSize(28, 24);
    return button;
}

} // namespace

GoalMonthPicker::GoalMonthPicker(LocalCalendar calendar, Clock clock, QDateTime selection, QWidget* parent)
    : QWidget(parent),
      m_calendar(std::move(calendar)),
      m_clock(std::move(clock)),
      m_selection(std::move(selection)),
      m_title(new QLabel(this)),
      m_grid(new QGridLayout)
{
    setObjectName(QStringLiteral("goalMonthPicker"));
    // Seven cells and the six gaps between them: 7 * 40 + 6 * 2 = 292.
    setFixedWidth(7 * cellWidth + 6 * gap);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    QToolButton* previous = pageButton(QStringLiteral("chevron.left"), QStringLiteral("Previous month"), this);
    QToolButton* next = pageButton(QStringLiteral("chevron.right"), QStringLiteral("Next month"), this);
    connect(previous, &QToolButton::clicked, this, [this] { step(-1); });
    connect(next, &QToolButton::clicked, this, [this] { step(1); });
    m_title->setAlignment(Qt::AlignCenter);
    header->addWidget(previous);
    header->addWidget(m_title, 1);
    header->addWidget(next);
    column->addLayout(header);
    m_grid->setHorizontalSpacing(gap);
    m_grid->setVerticalSpacing(gap);
    // m_grid was created without a parent; adding it to the column hands it over to this widget.
    column->addLayout(m_grid);
    column->addStretch();
    rebuild();
}

void GoalMonthPicker::setSelection(const QDateTime& selection)
{
    m_selection = selection;
    rebuild();
}

void GoalMonthPicker::step(int months)
{
    const QDateTime moved = m_calendar.addMonths(shownMonth(), months);
    // An invalid result from addMonths() is not kept; the paged month is dropped instead.
    m_month = moved.isValid() ? std::optional(moved) : std::nullopt;
    rebuild();
}

QString GoalMonthPicker::title() const
{
    return GoalDates::monthTitle(shownMonth(), m_calendar);
}

QToolButton* GoalMonthPicker::dayButton(int day) const
{
    return findChild<QToolButton*>(QStringLiteral("day-%1").arg(day));
}

void GoalMonthPicker::rebuild()
{
    WidgetSwap::clear(*m_grid); // later: the clicked day is among them, still in its own signal
    m_title->setText(title());
    m_title->setFont(bfont(this, 14, QFont::DemiBold));
    const QStringList letters = GoalDates::weekdayLetters(m_calendar);
    for (int column = 0; column < letters.size(); ++column) {
        auto* letter = new KitLabel(letters.at(column), this);
        letter->points(11, QFont::DemiBold).tone(KitLabel::Tone::secondary);
        letter->setAlignment(Qt::AlignCenter);
        letter->setFixedSize(cellWidth, 18);
        m_grid->addWidget(letter, 0, column);
    }
    // Read afresh for each rebuild, so the border between past and today moves on after midnight
    // with the next redraw.
    const QDate today = m_calendar.dayOf(m_clock());
    const auto cells = GoalDates::monthGrid(shownMonth(), m_calendar);
    for (std::size_t at = 0; at < cells.size(); ++at) {
        // Row 0 holds the weekday letters. Index 9 lands in row 1 + 9 / 7 = 2, column 9 % 7 = 2.
        const int row = 1 + int(at) / 7;
        const int column = int(at) % 7;
        if (!cells[at]) {
            // A cell without a day still gets a widget of full size, so that its column and row
            // keep their measure.
            auto* blank = new QWidget(this);
            blank->setFixedSize(cellWidth, cellHeight);
            m_grid->addWidget(blank, row, column);
            continue;
        }
        m_grid->addWidget(dayCell(*cells[at], today), row, column);
    }
}

QToolButton* GoalMonthPicker::dayCell(const QDateTime& day, const QDate& today)
{
    const QDate date = m_calendar.dayOf(day);
    // Selection, today and past are compared as calendar days, so the time within m_selection does
    // not matter.
    const bool selected = date == m_calendar.dayOf(m_selection);
    const bool past = date < today;
    auto* cell = new QToolButton(this);
    cell->setObjectName(QStringLiteral("day-%1").arg(date.day()));
    cell->setText(QLocale().toString(date.day()));
    cell->setFixedSize(cellWidth, cellHeight);
    cell->setFont(bfont(this, 14, selected ? QFont::DemiBold : QFont::Normal));
    // A selection that lies in the past is still drawn as checked, but cannot be clicked.
    cell->setEnabled(!past);
    cell->setCheckable(true);
    cell->setChecked(selected);
    const QPalette& colors = palette();
    const QString accent = Color::css(colors.color(QPalette::Highlight));
    QString look =
        QStringLiteral("QToolButton { border: none; border-radius: 7px; background: transparent; color: %1; }")
            .arg(Color::css(past ? Color::withOpacity(Color::secondary(colors), 0.4) : Color::primary(colors)));
    // Later rules win over the base look, so the order of the pieces matters. A selected day that
    // is also today gets the fill without the border, and the hover rule below skips checked cells
    // so that the fill stays.
    if (selected)
        look += QStringLiteral("QToolButton { background: %1; color: white; }").arg(accent);
    else if (date == today)
        look += QStringLiteral("QToolButton { border: 1px solid %1; }").arg(Color::css(Color::secondary(colors)));
    look +=
        QStringLiteral("QToolButton:hover:!checked { background: %1; }").arg(Color::css(Color::quaternaryFill(colors)));
    cell->setStyleSheet(look);
    // `day` is copied since the reference points into rebuild()'s local cells. State and grid are
    // settled before picked() goes out, as a listener may call setSelection() and so rebuild once
    // more.
    connect(cell, &QToolButton::clicked, this, [this, day] {
        m_selection = day;
        m_month.reset();
        rebuild();
        Q_EMIT picked(day);
    });
    return cell;
}

} // namespace tavrin

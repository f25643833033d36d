/*
 * Lays out the whole list of releases once, in the constructor, and does not refresh it later.
 * Each release becomes a box with a heading and its own grid: kind in column 0, text in column 1,
 * an optional button in column 2. A click passes the feature to the callback given at
 * construction.
 */
#include "Tavrin/Help/Views/LogbookTab.h"

#include "PelorKit/PelorHelpText.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QLabel* kindBadge(const QString& title, const QWidget& context)
{
    auto* label = new QLabel(title);
    label->setObjectName(QStringLiteral("kindBadge"));
    QFont font = bfont(&context, TextStyle::caption);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel#kindBadge { background: %1; border-radius: 8px; padding: 2px 6px; }")
                             .arg(Color::css(Color::withOpacity(Color::secondary(label->palette()), 0.14))));
    return label;
}

} // namespace

LogbookTab::LogbookTab(const PelorLibrary& library, FeatureRow::Navigate navigate, QWidget* parent)
    : QWidget(parent), m_library(library), m_navigate(std::move(navigate))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(22);
    // The boxes follow the order in which the library returns the releases; nothing is sorted
    // here.
    const std::vector<PelorRelease> shipped = m_library.shippedReleases();
    if (shipped.empty()) {
        auto* none = new QLabel(QStringLiteral("No entries yet."));
        Color::setTextColor(none, Color::secondary(none->palette()));
        layout->addWidget(none);
    }
    for (const PelorRelease& log : shipped)
        layout->addWidget(release(log));
    // Takes the height left over, so that a short list stays at the top instead of spreading out.
    layout->addStretch();
}

QWidget* LogbookTab::release(const PelorRelease& release)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("release"));
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    auto* head = new QHBoxLayout;
    auto* version = new QLabel(QStringLiteral("Version ") + release.version);
    version->setFont(bfont(this, TextStyle::headline));
    head->addWidget(version);
    auto* date = new QLabel(PelorHelpText::displayDate(release.date));
    Color::setTextColor(date, Color::secondary(date->palette()));
    head->addWidget(date);
    head->addStretch();
    stack->addLayout(head);
    auto* entries = new QGridLayout;
    entries->setHorizontalSpacing(10);
    entries->setVerticalSpacing(10);
    // Every release has its own grid, so the columns are not aligned with each other by Qt. The
    // common minimum of 70 makes the texts start at the same place as long as no badge is wider.
    entries->setColumnMinimumWidth(0, 70);
    entries->setColumnStretch(1, 1);
    for (size_t i = 0; i < release.entries.size(); ++i) {
        const PelorRelease::Entry& entry = release.entries[i];
        const int row = int(i);
        entries->addWidget(kindBadge(entry.kindTitle(), *this), row, 0, Qt::AlignLeft | Qt::AlignTop);
        auto* text = new QLabel(entry.text);
        text->setWordWrap(true);
        entries->addWidget(text, row, 1, Qt::AlignTop);
        // Two conditions have to hold for a button: the library still finds the feature, and the
        // help text rules offer it for this entry. Otherwise column 2 stays empty in this row.
        const auto feature = m_library.feature(entry.feature);
        if (!feature || !PelorHelpText::offersShowMe(m_library, entry))
            continue;
        auto* show = new QPushButton(QStringLiteral("Show Me"));
        show->setObjectName(QStringLiteral("logShowMe"));
        // The feature is captured by copy, because the local result is gone after this turn of the
        // loop while the click comes much later.
        connect(show, &QPushButton::clicked, this, [this, found = *feature] {
            if (m_navigate)
                m_navigate(found);
        });
        entries->addWidget(show, row, 2, Qt::AlignTop);
    }
    stack->addLayout(entries);
    return box;
}

} // namespace tavrin

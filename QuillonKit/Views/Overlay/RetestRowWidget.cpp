/*
 * Draws one retest entry: its title, the version with the fix, two thumbs for each acceptance
 * step, and the two answer buttons. The constructor builds the widgets once from the item and ties
 * the buttons to the caller's callbacks. The row stores no verdicts: a click is passed on to the
 * callback, and showState() takes the verdicts from outside and sets thumbs, hint and answer
 * buttons to match.
 */
#include "QuillonKit/Views/Overlay/RetestRowWidget.h"

#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/Overlay/OverlayGlyph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

using kitLook::TextStyle;

// The button shows an icon and no text, so the label goes to the tooltip and the accessible name.
// showState() supplies the icon later.
QToolButton* thumbButton(const QString& name, const QString& label, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(label);
    button->setToolTip(label);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A list's viewport hands its own text colour to the widgets in it; a style sheet holds.
void colour(QLabel* label, const QString& colour)
{
    label->setStyleSheet(u"QLabel { color: "_qs + colour + u"; }"_qs);
}

void tint(QPushButton* button, const QColor& colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

} // namespace

// The callbacks in actions must all be set, as the click handlers call their copies without a
// test. An item without acceptance steps counts as zero steps and gets no thumbs.
RetestRowWidget::RetestRowWidget(const RetestItem& item, Actions actions, QWidget* parent)
    : QWidget(parent), m_stepCount(qint64(item.acceptanceSteps.value_or(std::vector<QString>{}).size()))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 2 + 6, 12, 2 + 6);
    column->setSpacing(4);
    QLabel* title = kitLook::label(TextStyle::body, this);
    title->setObjectName(QStringLiteral("qvn_retest_title"));
    title->setText(item.title);
    column->addWidget(title);
    if (item.fixedInVersion) {
        QLabel* fixed = kitLook::label(TextStyle::caption, this);
        fixed->setObjectName(QStringLiteral("qvn_retest_fixed"));
        // HexArgb keeps the alpha part of the colour; the plain name() form would drop it and draw
        // a translucent placeholder colour solid.
        colour(fixed, palette().color(QPalette::PlaceholderText).name(QColor::HexArgb));
        fixed->setText(QVNL10n::text(u"Fixed in ", u"Behoben in ") + *item.fixedInVersion
                       + QVNL10n::text(u" — does it work for you now?", u" — klappt es jetzt bei dir?"));
        column->addWidget(fixed);
    }
    const std::vector<QString> steps = item.acceptanceSteps.value_or(std::vector<QString>{});
    if (!steps.empty()) {
        QLabel* header = kitLook::label(TextStyle::caption, this);
        QFont semibold = header->font();
        semibold.setWeight(QFont::DemiBold);
        header->setFont(semibold);
        header->setText(
            QVNL10n::text(u"Check each step in the new version", u"Prüf jeden Schritt in der neuen Version"));
        column->addWidget(header);
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Steps count from 1 outside the vector: steps.at(0) is step 1 in the text, the object
        // names, the callback and the verdicts that showState() looks up.
        const qint64 step = qint64(i) + 1;
        const QString number = QString::number(step);
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        QLabel* text = kitLook::label(TextStyle::caption, this);
        text->setText(number + u". "_qs + steps.at(i));
        StepThumbs thumbs;
        thumbs.up = thumbButton(
            u"qvn_retest_up_"_qs + number,
            QVNL10n::text(u"Step ", u"Schritt ") + number + QVNL10n::text(u" passed", u" bestanden"), this);
        thumbs.down = thumbButton(
            u"qvn_retest_down_"_qs + number,
            QVNL10n::text(u"Step ", u"Schritt ") + number + QVNL10n::text(u" failed", u" durchgefallen"), this);
        connect(thumbs.up, &QToolButton::clicked, this, [thumb = actions.thumb, step] { thumb(step, true); });
        connect(thumbs.down, &QToolButton::clicked, this, [thumb = actions.thumb, step] { thumb(step, false); });
        line->addWidget(text, 1);
        line->addWidget(thumbs.up);
        line->addWidget(thumbs.down);
        column->addLayout(line);
        m_thumbs.push_back(thumbs);
    }
    m_failedHint = kitLook::label(TextStyle::caption, this);
    m_failedHint->setObjectName(QStringLiteral("qvn_retest_failed_hint"));
    colour(m_failedHint, overlayGlyph::red.name());
    m_failedHint->setText(QVNL10n::text(u"A step failed — choose \"Still broken\".",
                                        u"Ein Schritt ist durchgefallen — wähl „Immer noch kaputt“."));
    column->addWidget(m_failedHint);
    m_answers = new QWidget(this);
    auto* answers = new QHBoxLayout(m_answers);
    answers->setContentsMargins(0, 0, 0, 0);
    answers->setSpacing(10);
    m_worksNow = new QPushButton(QVNL10n::text(u"Works now", u"Geht jetzt"), m_answers);
    m_worksNow->setObjectName(QStringLiteral("qvn_retest_works_now"));
    tint(m_worksNow, overlayGlyph::green);
    auto* stillBroken = new QPushButton(QVNL10n::text(u"Still broken", u"Immer noch kaputt"), m_answers);
    stillBroken->setObjectName(QStringLiteral("qvn_retest_still_broken"));
    tint(stillBroken, overlayGlyph::red);
    for (QPushButton* button : {m_worksNow, stillBroken}) {
        QFont caption = button->font();
        caption.setPointSizeF(caption.pointSizeF() * 0.85);
        button->setFont(caption);
    }
    connect(m_worksNow, &QPushButton::clicked, this, [done = actions.worksNow] { done(); });
    connect(stillBroken, &QPushButton::clicked, this, [done = actions.stillBroken] { done(); });
    answers->addWidget(m_worksNow);
    answers->addWidget(stillBroken);
    answers->addStretch(1);
    column->addWidget(m_answers);
    column->addStretch(1);
    // Must stay last: showState() uses the thumbs, the hint and the answer widgets made above.
    // With no verdicts, every thumb starts unchecked.
    showState({}, false);
}

// A step has three states: no entry leaves both thumbs unfilled, true fills the up thumb, false
// the down one. With three steps and the verdicts 1 true and 3 false, step 1 shows up filled, step
// 2 neither, step 3 down filled.
void RetestRowWidget::showState(const RetestVerdicts::StepVerdicts& verdicts, bool busy)
{
    for (std::size_t i = 0; i < m_thumbs.size(); ++i) {
        const auto given = verdicts.find(qint64(i) + 1);
        const bool passed = given != verdicts.end() && given->second;
        const bool failed = given != verdicts.end() && !given->second;
        StepThumbs& thumbs = m_thumbs.at(i);
        // A click has already toggled the checkable button by itself; setting it here brings it
        // back in line with the verdicts. setChecked() does not emit clicked, so the callbacks do
        // not fire again.
        thumbs.up->setChecked(passed);
        thumbs.up->setProperty("qvnGlyph", passed ? u"hand.thumbsup.fill"_qs : u"hand.thumbsup"_qs);
        thumbs.up->setIcon(
            overlayGlyph::icon(passed ? OverlayGlyph::thumbsUpFill : OverlayGlyph::thumbsUp, overlayGlyph::green, 16));
        thumbs.down->setChecked(failed);
        thumbs.down->setProperty("qvnGlyph", failed ? u"hand.thumbsdown.fill"_qs : u"hand.thumbsdown"_qs);
        thumbs.down->setIcon(overlayGlyph::icon(failed ? OverlayGlyph::thumbsDownFill : OverlayGlyph::thumbsDown,
                                                overlayGlyph::red, 16));
    }
    // Without steps the hint stays hidden whatever the verdicts hold.
    m_failedHint->setVisible(!m_thumbs.empty() && RetestVerdicts::anyFailed(verdicts));
    // Only "Works now" depends on the step verdicts. Disabling the parent m_answers locks both
    // buttons but leaves this button's own flag alone, so the flag takes effect again once busy
    // ends.
    m_worksNow->setEnabled(RetestVerdicts::allPassed(m_stepCount, verdicts));
    m_answers->setEnabled(!busy);
}

} // namespace tavrin::quillon

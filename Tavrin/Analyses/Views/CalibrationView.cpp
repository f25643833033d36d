/*
 * Alternates a stack between the current pair of a round and the round's result. Everything on
 * screen follows from m_pairs and m_index: newRound() fills the pairs and resets the index, pick()
 * and skip() move it on, and render() shows the result once the index reaches the end. The first
 * show event starts appear(), which waits for the taste to load before it draws the pairs. The
 * store holds the comparisons and this view reads them afresh through currentTaste(), so a change
 * in the store reaches the result without a copy to keep in step.
 */
#include "Tavrin/Analyses/Views/CalibrationView.h"

#include "Tavrin/Analyses/CalibrationStore.h"
#include "Tavrin/Analyses/CalibrationTexts.h"
#include "Tavrin/Analyses/Views/PairCard.h"
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

using namespace calibrationTexts;

CalibrationView::CalibrationView(WibbeltStore& store, QWidget* parent)
    : QWidget(parent),
      m_calibration(store.slice<CalibrationStore>()),
      m_stack(new QStackedWidget(this)),
      m_left(new PairCard(QStringLiteral("←"), this)),
      m_right(new PairCard(QStringLiteral("→"), this)),
      m_progress(new QLabel(this)),
      m_result(new QWidget(this)),
      m_morePairs(new QPushButton(morePairsLabel(), this)),
      m_startOver(new QPushButton(QStringLiteral("Start Over…"), this))
{
    setMinimumSize(760, 480);
    auto* title = new QLabel(QStringLiteral("Which matters more to you?"), this);
    auto* subtitle = new QLabel(QStringLiteral("Tavrin learns your yardstick from your choices. You see its own values "
                                               "only afterwards. ← and → choose, space skips."),
                                this);
    subtitle->setWordWrap(true);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    m_fonts.add(title, TextStyle::title2, QFont::DemiBold);
    m_fonts.add(subtitle, TextStyle::callout);
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(title);
    header->addWidget(subtitle);

    // The order fixes the stack's indices: the pair page is 0 and the result page is 1, and
    // render() switches by these numbers. Both builders must run before m_fonts.apply() below,
    // because pairPage() adds the progress label to the font roles.
    m_stack->addWidget(pairPage());
    m_stack->addWidget(resultPage());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addLayout(header);
    layout->addWidget(m_stack, 1);

    // The keys act only while a pair is on screen.
    const std::pair<int, std::function<void()>> keys[] = {{Qt::Key_Left, [this] { pickLeft(); }},
                                                          {Qt::Key_Right, [this] { pickRight(); }},
                                                          {Qt::Key_Space, [this] { skip(); }}};
    for (const auto& [key, action] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // The init-capture copies the function into the connection, since the array of keys is
        // gone when the constructor returns.
        connect(shortcut, &QShortcut::activated, this, [this, action = action] {
            if (!showsResult())
                action();
        });
    }
    // Return asks for more pairs once the round is over.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (showsResult())
                newRound();
        });
    }
    connect(m_left, &PairCard::picked, this, &CalibrationView::pickLeft);
    connect(m_right, &PairCard::picked, this, &CalibrationView::pickRight);
    connect(m_morePairs, &QPushButton::clicked, this, &CalibrationView::newRound);
    connect(m_startOver, &QPushButton::clicked, this, &CalibrationView::askToStartOver);
    // Answers reach the calibration a moment after the pick; the result card follows them.
    connect(&m_calibration, &CalibrationStore::tasteChanged, this, [this] {
        // Calls renderResult() and not render(), so an answer that arrives late rewrites the lines
        // without moving the keyboard focus again.
        if (showsResult())
            renderResult();
    });
    m_fonts.apply(this);
    render();
    // The result lines are not among the font roles, so a new scale needs render() as well: it
    // rebuilds them in the new size.
    ScaleFollower::follow(this, [this] {
        m_fonts.apply(this);
        render();
    });
}

QWidget* CalibrationView::pairPage()
{
    auto* page = new QWidget(this);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(16);
    cards->addWidget(m_left);
    cards->addWidget(m_right);
    auto* skipButton = new QPushButton(QStringLiteral("Don’t Know"), page);
    skipButton->setFocusPolicy(Qt::NoFocus); // the space bar is the page's own key
    connect(skipButton, &QPushButton::clicked, this, &CalibrationView::skip);
    m_progress->setForegroundRole(QPalette::PlaceholderText);
    m_fonts.add(m_progress, TextStyle::caption);
    auto* footer = new QHBoxLayout;
    footer->addWidget(m_progress);
    footer->addStretch();
    footer->addWidget(skipButton);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addLayout(cards);
    layout->addStretch();
    layout->addLayout(footer);
    return page;
}

// m_result gets a layout of its own, apart from the buttons, so renderResult() can replace the
// lines while the buttons stay in place. addResultLine() reaches that layout through
// m_result->layout() and depends on it being set here.
QWidget* CalibrationView::resultPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto* lines = new QVBoxLayout(m_result);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(14);
    m_morePairs->setDefault(true);
    m_morePairs->setAutoDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_morePairs);
    buttons->addWidget(m_startOver);
    buttons->addStretch();
    layout->addWidget(m_result);
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

QCoro::Task<> CalibrationView::appear()
{
    // The view can be destroyed while the load is awaited; the guarded pointer is then null and no
    // member is touched.
    QPointer self(this);
    auto loading = m_calibration.loadTaste();
    co_await loading;
    if (self)
        newRound();
}

// Takes a fresh snapshot of the descriptions and draws pairs from the candidates and the
// comparisons made so far. If no pairs come back, index 0 already equals the size 0, so render()
// goes straight to the result page.
void CalibrationView::newRound()
{
    m_about = m_calibration.calibrationAbout();
    const QStringList candidates = roundCandidates(m_calibration.calibrationCandidates(),
                                                   m_calibration.calibrationScores());
    m_pairs = TasteCalibration::nextPairs(candidates, currentTaste().comparisons, roundSize, roundSeed);
    m_index = 0;
    render();
}

void CalibrationView::pick(bool left)
{
    // Cards and shortcuts both end up here; the check also keeps m_pairs.at() below from being
    // asked for an index past the end.
    if (showsResult())
        return;
    // With the pair (A, B), a left pick records A as the winner and a right pick records B. The
    // index moves on without waiting for the store, so after the last pick the result may be drawn
    // before that answer is in; tasteChanged then draws it again.
    const auto& [a, b] = m_pairs.at(size_t(m_index));
    m_calibration.recordComparison(a, b, left ? a : b); // runs on; the store keeps the order
    ++m_index;
    render();
}

// A skipped pair uses up its place in the round but records nothing. In a round of 15, skipping at
// index 14 makes the index 15, which is the result page.
void CalibrationView::skip()
{
    if (showsResult())
        return;
    ++m_index;
    render();
}

void CalibrationView::askToStartOver()
{
    // The pointer turns null by itself when the dialog is destroyed, so a second request is
    // ignored just as long as the first dialog exists.
    if (m_confirmation)
        return;
    const int count = int(currentTaste().comparisons.size());
    m_confirmation = Confirmation::askThen(*this,
                                           {.title = QStringLiteral("Delete all comparisons?"),
                                            .message = QStringLiteral("Your yardstick is lost — new ratings no "
                                                                      "longer follow it until you have compared 15 "
                                                                      "pairs again."),
                                            .confirm = deleteAllLabel(count),
                                            .destructive = true},
                                           [this] { deleteAllConfirmed(); });
}

QCoro::Task<> CalibrationView::deleteAllConfirmed()
{
    // The new round waits for the deletion because newRound() chooses its pairs by the comparisons
    // the store still holds. The guarded pointer covers a view destroyed in the meantime.
    QPointer self(this);
    auto deleting = m_calibration.deleteAllComparisons();
    co_await deleting;
    if (self)
        newRound();
}

// On the result page this still gives the text of the last pair shown, as render() returns there
// before it sets the label.
QString CalibrationView::progressText() const
{
    return m_progress->text();
}

QStringList CalibrationView::resultTexts() const
{
    QStringList texts;
    for (const QLabel* line : m_resultLines)
        texts << line->text();
    return texts;
}

void CalibrationView::showEvent(QShowEvent* event)
{
    // Show events come again each time the page is brought back; the flag keeps a round in
    // progress from being replaced by a new one.
    if (!m_appeared) {
        m_appeared = true;
        appear();
    }
    QWidget::showEvent(event);
}

// A taste that is not loaded yet counts as one with no comparisons, so callers need no case for
// it.
TasteCalibration CalibrationView::currentTaste() const
{
    return m_calibration.taste().value_or(TasteCalibration{});
}

void CalibrationView::render()
{
    if (showsResult()) {
        m_stack->setCurrentIndex(1);
        renderResult();
        m_morePairs->setFocus();
        return;
    }
    m_stack->setCurrentIndex(0);
    // The index is within range here, because showsResult() was false. A project without an entry
    // in m_about gets a default-constructed one from QHash::value().
    const auto& [left, right] = m_pairs.at(size_t(m_index));
    m_left->present(displayName(left, m_about), m_about.value(left).line);
    m_right->present(displayName(right, m_about), m_about.value(right).line);
    m_progress->setText(progress(m_index, int(m_pairs.size())));
}

// Builds the lines anew on each call, and may run several times for one round: from render(), and
// again for each tasteChanged while the result shows.
void CalibrationView::renderResult()
{
    // Deleting a label also takes it out of its layout, but the list keeps the stale pointers
    // until it is cleared.
    qDeleteAll(m_resultLines);
    m_resultLines.clear();
    const TasteCalibration taste = currentTaste();
    const auto agreement = taste.agreement(m_calibration.calibrationScores(), minScoreGap);
    // Empty when there is no percentage to give: the headline is then set in normal weight and the
    // line of counts is left out.
    const auto percent = agreement.percent();
    addResultLine(headline(percent), TextStyle::title3, percent ? QFont::DemiBold : QFont::Normal, false);
    if (percent)
        addResultLine(countsLine(agreement, int(taste.comparisons.size())), TextStyle::callout, QFont::Normal, true);
    const QStringList disagreements = disagreementLines(agreement, m_about);
    if (!disagreements.isEmpty()) {
        addResultLine(QStringLiteral("Here Tavrin sees it differently:"), TextStyle::callout, QFont::DemiBold, false);
        for (const QString& line : disagreements)
            addResultLine(line, TextStyle::callout, QFont::Normal, false);
    }
    addResultLine(anchorNote(taste.anchors.has_value()), TextStyle::callout, QFont::Normal, true);
}

QLabel* CalibrationView::addResultLine(const QString& text, TextStyle style, QFont::Weight weight, bool secondary)
{
    auto* line = new QLabel(text, m_result);
    // Without this QLabel guesses the format, and a project name that looks like markup would be
    // rendered as such.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    if (secondary)
        line->setForegroundRole(QPalette::PlaceholderText);
    // Set directly and not through m_fonts, which has no way to drop a role: each rendering would
    // leave its deleted labels behind there.
    QFont font = bfont(this, style);
    font.setWeight(weight);
    line->setFont(font);
    m_result->layout()->addWidget(line);
    line->show(); // at once, not when the layout gets round to it
    m_resultLines << line;
    return line;
}

} // namespace tavrin

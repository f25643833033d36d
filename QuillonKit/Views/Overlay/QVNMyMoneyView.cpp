/*
 * Shows a money record as a scrollable page that is rebuilt as a whole whenever the state changes.
 * Showing the widget, the refresh button and the retry button all start load(), which fetches on
 * the kit's thread, updates the record and the failure flag, and calls refresh(). That method
 * picks one page from the loading flag, the record and the failure flag, and puts it into the
 * scroll area. The wording and the choice of rows come from static functions that need no widget,
 * and content() lays out their result.
 */
#include "QuillonKit/Views/Overlay/QVNMyMoneyView.h"

#include "QuillonKit/KitThread.h"
#include "QuillonKit/Money/QVNMoneyLabels.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/Overlay/KitInlineList.h"
#include "QuillonKit/Views/Overlay/OverlayGlyph.h"
#include "common/PendingOperation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

using kitLook::TextStyle;

// Exceptions are not handled here; they reach load() through the await and are turned into the
// failed state there.
QCoro::Task<QVNMoney> fetchMoney(std::shared_ptr<QuillonKit> kit)
{
    auto asking = onKitThread([kit]() { return kit->account().getMyMoney(); });
    co_return co_await asking;
}

QString withPlaySuffix(const QString& text)
{
    return text + u" · "_qs + QVNMoneyLabels::playMoneyLabel();
}

// The object name is set just when one is given, so labels without a name keep whatever
// kitLook::label() gave them.
QLabel* text(TextStyle style, const QString& shown, QWidget* parent, const QString& name = {})
{
    QLabel* label = kitLook::label(style, parent);
    label->setText(shown);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

} // namespace

QVNMyMoneyView::QVNMyMoneyView(KitSource kit, bool showCompensation, QWidget* parent)
    : QWidget(parent),
      m_kit(std::move(kit)),
      m_showCompensation(showCompensation),
      m_refresh(new QToolButton(this)),
      m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("qvn_my_money"));
    setMinimumSize(420, 480);
    setWindowTitle(QVNL10n::text(u"My money", u"Mein Geld"));
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QLabel* title = text(TextStyle::headline, QVNL10n::text(u"My money", u"Mein Geld"), this,
                         QStringLiteral("qvn_my_money_title"));
    m_refresh->setObjectName(QStringLiteral("qvn_my_money_refresh"));
    m_refresh->setAccessibleName(QVNL10n::text(u"Refresh", u"Aktualisieren"));
    m_refresh->setToolTip(m_refresh->accessibleName());
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(overlayGlyph::icon(OverlayGlyph::arrowClockwise, palette().color(QPalette::ButtonText), 16));
    // The task that load() returns is dropped on purpose: a QCoro task starts at once and runs on
    // without its handle.
    connect(m_refresh, &QToolButton::clicked, this, [this] { load(); });
    bar->addWidget(title, 1);
    bar->addWidget(m_refresh);
    column->addLayout(bar);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);
    // Fills the page before the first load. The loading flag starts out true and there is no
    // record yet, so this shows the spinner.
    refresh();
}

// Turns one record into finished texts without touching a widget. The amounts show when pay is
// agreed or when the record is play money: with showCompensation false, a play money record still
// gives showAmounts true, and a real money record gives false. The other fields are filled in
// either case, so the caller has to check showAmounts first.
QVNMyMoneyView::Lines QVNMyMoneyView::lines(const QVNMoney& m, bool showCompensation)
{
    const auto amount = [](qint64 cents) { return QVNMoneyLabels::cents(cents); };
    Lines made;
    made.showAmounts = showCompensation || m.isPlayMoney();
    made.totalRows = {{QVNL10n::text(u"Released", u"Freigegeben"), amount(m.totals.releasedCents)},
                      {QVNL10n::text(u"In review", u"In Prüfung"), amount(m.totals.inReviewCents)},
                      {QVNL10n::text(u"of which bonuses", u"davon Boni"), amount(m.totals.bonusCents)}};
    // The three rows above appear even at zero, this one just when something is held: heldCents 0
    // gives three rows, heldCents 250 gives four.
    if (m.totals.heldCents > 0)
        made.totalRows.emplace_back(QVNL10n::text(u"On hold", u"In Klärung"), amount(m.totals.heldCents));
    // With a single tester record the field stays empty, and content() then leaves the line out.
    // The condition is testerCount, while the number in the text is appCount.
    if (m.testerCount > 1)
        made.acrossApps = QVNL10n::text(u"Across all your apps with the same confirmed number (",
                                        u"Über alle deine Apps mit derselben bestätigten Nummer (")
            + QString::number(m.appCount) + QVNL10n::text(u") · this app: ", u") · diese App: ")
            + amount(m.thisApp.totalCents);
    // The sentences below are pieced together from fragments around the amounts. Both languages
    // therefore share one order of amounts, and each fragment brings its own spaces and
    // punctuation.
    const QVNMoneyRates& r = m.rates;
    made.rate = QVNL10n::text(u"For test orders with an announced duration: ",
                              u"Bei Testaufträgen mit angekündigter Dauer: ")
        + amount(r.rateCentsPerMinute) + QVNL10n::text(u"/min, at least ", u"/Min, mindestens ")
        + amount(r.minimumCents) + QVNL10n::text(u" per order.", u" pro Auftrag.");
    made.bugs = QVNL10n::text(
        u"Bugs: rewarded by severity and whether they are new; every report earns a small base amount.",
        u"Bugs: Belohnung je nach Schwere und ob sie neu sind; jede Meldung bringt einen kleinen Grundbetrag.");
    made.bonuses = QVNL10n::text(u"Bonuses on top: bug ", u"Boni obendrauf: Bug ") + amount(r.bugEasyCents) + u" / "_qs
        + amount(r.bugMediumCents) + u" / "_qs + amount(r.bugHardCents)
        + QVNL10n::text(u", reproduction ", u", Nachstellen ") + amount(r.reproductionCents)
        + QVNL10n::text(u", retest ", u", Nachtest ") + amount(r.retestPerFixCents)
        + QVNL10n::text(u" per fix (min. ", u" je Fix (mind. ") + amount(r.retestRoundMinimumCents)
        + QVNL10n::text(u" per round), idea bonus as chosen.", u" je Runde), Ideenbonus nach Wahl.");
    made.totalTitle = QVNL10n::text(u"Your total", u"Deine Summe");
    if (m.isPlayMoney())
        made.totalTitle = withPlaySuffix(made.totalTitle);
    return made;
}

// The play money mark is decided for each entry by itself, not by the record the entry belongs to.
QString QVNMyMoneyView::entryTitle(const QVNMoneyEntry& entry)
{
    const QString title = QVNMoneyLabels::kindLabel(entry.kind) + u" · "_qs + QVNMoneyLabels::cents(entry.amountCents);
    return entry.isPlayMoney() ? withPlaySuffix(title) : title;
}

// Joins up to three lines: reason, status, project. The status line is there in every case, so an
// entry with an empty reason and no project gives one line, and one with both gives three. The
// zone is passed on to the status text.
QString QVNMyMoneyView::entrySubtitle(const QVNMoneyEntry& entry, const QTimeZone& zone)
{
    QStringList lines;
    if (!entry.reason.isEmpty())
        lines << entry.reason;
    lines << QVNMoneyLabels::statusLabel(entry, zone);
    if (entry.projectName)
        lines << *entry.projectName;
    return lines.join(u'\n');
}

void QVNMyMoneyView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

// Runs one fetch and settles the state afterwards. The kit is held in a local shared pointer, so
// it stays alive across the wait. No running kit and a thrown error both leave the local result
// empty and so count as a failure.
QCoro::Task<> QVNMyMoneyView::load()
{
    PendingOperation pending(*this, m_loading);
    // Redraws before the wait, so that the page matches the loading flag while the fetch is
    // running.
    refresh();
    const std::shared_ptr<QuillonKit> kit = runningKit(m_kit);
    std::optional<QVNMoney> loaded;
    if (kit) {
        try {
            auto fetching = fetchMoney(kit);
            loaded = co_await fetching;
        } catch (...) {
            loaded.reset();
        }
    }
    // When finish() returns false the coroutine ends here, without touching a member or emitting
    // the signal. Keep it ahead of the assignments below.
    if (!pending.finish())
        co_return;
    // A failed load keeps the figures already shown.
    m_failed = !loaded.has_value();
    // After a failed refresh failed() is true while money() still holds the older record, so the
    // two are not opposites.
    if (loaded)
        m_money = std::move(loaded);
    refresh();
    Q_EMIT loadFinished();
}

// The order of the branches is the rule. The spinner comes first but needs a missing record, so a
// reload with figures on screen leaves them there. A record wins over the failure flag, so the
// failure page appears just when nothing was ever loaded. The last branch is an empty page for a
// state that is none of these.
void QVNMyMoneyView::refresh()
{
    QWidget* shown = nullptr;
    if (m_loading && !m_money) {
        auto* spinner = new QProgressBar;
        spinner->setObjectName(QStringLiteral("qvn_my_money_loading"));
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->addWidget(spinner);
        column->addStretch(1);
        shown = holder;
    } else if (m_money) {
        shown = content(*m_money);
    } else if (m_failed) {
        shown = failure();
    } else {
        shown = new QWidget;
    }
    // The old page may hold the button whose click brought us here.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    // The pages are created without a parent, and the scroll area becomes their owner here. It
    // would delete a page still set at this point at once, which is why the old one is taken out
    // first.
    m_scroll->setWidget(shown);
}

// Builds the page for a first load that did not succeed. Its button starts the same load() as the
// refresh button in the bar, and the refresh() that follows replaces this page, button included.
QWidget* QVNMyMoneyView::failure()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(text(TextStyle::body,
                           QVNL10n::text(u"Could not load your money. Your bookings are safe.",
                                         u"Dein Geld konnte nicht geladen werden. Deine Buchungen bleiben erhalten."),
                           page, QStringLiteral("qvn_my_money_failed")));
    auto* retry = new QPushButton(QVNL10n::text(u"Retry", u"Erneut versuchen"), page);
    retry->setObjectName(QStringLiteral("qvn_my_money_retry"));
    retry->setFlat(true);
    connect(retry, &QPushButton::clicked, this, [this] { load(); });
    column->addWidget(retry, 0, Qt::AlignLeft);
    column->addStretch(1);
    return page;
}

// Builds a new page from the record each time, so no label has to be updated later. The order is
// the play money notice, the rules, the totals and the bookings. The caller takes over the
// returned widget, which has no parent yet.
QWidget* QVNMyMoneyView::content(const QVNMoney& m)
{
    const Lines made = lines(m, m_showCompensation);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(6);
    if (m.isPlayMoney()) {
        // The labels go into the layout of the parent of what framedSection() returns, so they are
        // created with that parent as their own. The other sections below follow the same pattern.
        QWidget* notice = kitLook::framedSection(column, {}, QStringLiteral("qvn_play_money"))->parentWidget();
        QLabel* mark = text(TextStyle::headline, QVNMoneyLabels::playMoneyLabel(), notice);
        notice->layout()->addWidget(mark);
        notice->layout()->addWidget(
            text(TextStyle::subheadline,
                 QVNL10n::text(u"Everything is play money in the pilot: real bookings, but no payout.",
                               u"Im Pilot ist alles Spielgeld: echte Buchungen, aber keine Auszahlung."),
                 notice));
    }
    // Ends the page early, so neither rules nor totals nor bookings are built. A play money record
    // does not get here, because lines() sets showAmounts for it.
    if (!made.showAmounts) {
        column->addWidget(
            text(TextStyle::body,
                 QVNL10n::text(u"No pay is agreed for this test.", u"Für diesen Test ist keine Vergütung vereinbart."),
                 page, QStringLiteral("qvn_my_money_no_pay")));
        column->addStretch(1);
        return page;
    }
    QWidget* rules = kitLook::framedSection(column, {}, QStringLiteral("qvn_my_money_rules"))->parentWidget();
    QLabel* rate = text(TextStyle::subheadline, made.rate, rules, QStringLiteral("qvn_my_money_rate"));
    // Works on a copy of the label's font, so the size and family from the text style stay and
    // just the weight changes.
    QFont semibold = rate->font();
    semibold.setWeight(QFont::DemiBold);
    rate->setFont(semibold);
    rules->layout()->addWidget(rate);
    rules->layout()->addWidget(text(TextStyle::subheadline, made.bugs, rules));
    QLabel* bonuses = text(TextStyle::caption, made.bonuses, rules, QStringLiteral("qvn_my_money_bonuses"));
    kitLook::setSecondary(bonuses);
    rules->layout()->addWidget(bonuses);

    QWidget* totals =
        kitLook::framedSection(column, made.totalTitle, QStringLiteral("qvn_my_money_totals"))->parentWidget();
    QLabel* total = text(TextStyle::title, QVNMoneyLabels::cents(m.totals.totalCents), totals,
                         QStringLiteral("qvn_my_money_total"));
    // Only the text colour of this one label changes; the rest of its palette is kept.
    QPalette green = total->palette();
    green.setColor(QPalette::WindowText, overlayGlyph::green);
    total->setPalette(green);
    totals->layout()->addWidget(total);
    for (const auto& [label, amount] : made.totalRows) {
        auto* row = new QHBoxLayout;
        row->addWidget(text(TextStyle::body, label, totals));
        row->addStretch(1);
        QLabel* figure = text(TextStyle::body, amount, totals);
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(figure);
        // Adding a nested layout needs the box layout type, so this relies on framedSection()
        // giving the section a QVBoxLayout. The section's layout then owns the row.
        qobject_cast<QVBoxLayout*>(totals->layout())->addLayout(row);
    }
    if (made.acrossApps) {
        QLabel* across = text(TextStyle::caption, *made.acrossApps, totals, QStringLiteral("qvn_my_money_across"));
        kitLook::setSecondary(across);
        totals->layout()->addWidget(across);
    }

    QWidget* bookings = kitLook::framedSection(column, {}, QStringLiteral("qvn_my_money_bookings"))->parentWidget();
    if (m.entries.empty()) {
        QLabel* none = text(TextStyle::body,
                            QVNL10n::text(u"No bookings yet. Confirmed bugs, retests and announced tasks show up here.",
                                          u"Noch keine Buchungen. Bestätigte Bugs, Nachtests und angekündigte Aufgaben "
                                          u"erscheinen hier."),
                            bookings, QStringLiteral("qvn_my_money_no_bookings"));
        kitLook::setSecondary(none);
        bookings->layout()->addWidget(none);
    } else {
        std::vector<KitRow> shown;
        // The rows keep the order of the entries in the record; nothing is sorted here.
        for (const QVNMoneyEntry& entry : m.entries)
            shown.push_back({entry.id, entryTitle(entry), entrySubtitle(entry), false, {}});
        // The margins are removed so that the list reaches the edge of the frame. The text for an
        // empty list above keeps them.
        bookings->layout()->setContentsMargins(0, 0, 0, 0);
        bookings->layout()->addWidget(
            new KitInlineList(QStringLiteral("qvn_my_money_entries"), std::move(shown), bookings));
    }
    column->addStretch(1);
    return page;
}

} // namespace tavrin::quillon

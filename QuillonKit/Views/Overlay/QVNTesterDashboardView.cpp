/*
 * Builds a scrollable page of session counters, points, weekly reports and links, and can show a
 * linked page in its place. Each show starts load(), which fetches the three kinds of data one
 * after another on the kit's thread, stores them in members and calls refresh() once at the end;
 * refresh() discards the old page and has overview() draw a new one from those members. The links
 * go another way: openPage() puts a new widget into the stack beside the overview, and
 * backToOverview() takes it out again.
 */
#include "QuillonKit/Views/Overlay/QVNTesterDashboardView.h"

#include "QuillonKit/KitThread.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/Overlay/KitInlineList.h"
#include "QuillonKit/Views/Overlay/QVNMyBugsView.h"
#include "QuillonKit/Views/Overlay/QVNNotificationsView.h"
#include "QuillonKit/Views/Overlay/QVNRetestQueueView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

using kitLook::TextStyle;

constexpr int reportsPage = 10;

// Reads the snapshot on the kit's thread and waits for it. The shared pointer is taken by value,
// so the coroutine's own copy keeps the kit alive until the answer is back.
QCoro::Task<SessionSnapshot> snapshotOf(std::shared_ptr<QuillonKit> kit)
{
    auto asking = onKitThread([kit]() -> QCoro::Task<SessionSnapshot> { co_return kit->reports().sessionSnapshot(); });
    co_return co_await asking;
}

// A failed read becomes an empty optional instead of an exception, so load() still goes on to the
// weekly reports and the page shows its points hint.
QCoro::Task<std::optional<TesterPointsResult>> pointsOf(std::shared_ptr<QuillonKit> kit)
{
    auto asking = onKitThread([kit]() -> QCoro::Task<std::optional<TesterPointsResult>> {
        try {
            auto reading = kit->account().getMyPoints();
            co_return co_await reading;
        } catch (...) {
            co_return std::nullopt;
        }
    });
    co_return co_await asking;
}

// Fails the same way as pointsOf(): an exception turns into an empty list, which lets load()
// finish and set m_loaded.
QCoro::Task<std::vector<WeeklySummaryResponse>> reportsOf(std::shared_ptr<QuillonKit> kit)
{
    auto asking = onKitThread([kit]() -> QCoro::Task<std::vector<WeeklySummaryResponse>> {
        try {
            auto reading = kit->weekly().getSubmissions(std::nullopt, reportsPage, 0);
            co_return co_await reading;
        } catch (...) {
            co_return std::vector<WeeklySummaryResponse>{};
        }
    });
    co_return co_await asking;
}

void addRow(QVBoxLayout* section, const QString& label, const QString& value, const QString& name)
{
    auto* row = new QHBoxLayout;
    QLabel* left = kitLook::label(TextStyle::body, section->parentWidget());
    left->setText(label);
    QLabel* right = kitLook::label(TextStyle::body, section->parentWidget());
    right->setObjectName(name);
    right->setText(value);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kitLook::setSecondary(right);
    row->addWidget(left, 1);
    row->addWidget(right);
    section->addLayout(row);
}

QLabel* hint(QVBoxLayout* section, const QString& text, const QString& name)
{
    QLabel* label = kitLook::label(TextStyle::caption, section->parentWidget());
    label->setObjectName(name);
    label->setText(text);
    kitLook::setSecondary(label);
    section->addWidget(label);
    return label;
}

} // namespace

QVNTesterDashboardView::QVNTesterDashboardView(KitSource kit, std::function<void()> onClose, LinkedPages pages,
                                               QWidget* parent)
    : QWidget(parent),
      m_kit(std::move(kit)),
      m_onClose(std::move(onClose)),
      m_pages(std::move(pages)),
      m_stack(new QStackedWidget(this)),
      m_overview(new QScrollArea(this)),
      m_back(new QPushButton(this))
{
    setObjectName(QStringLiteral("qvn_dashboard"));
    setMinimumSize(420, 480);
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_back->setObjectName(QStringLiteral("qvn_dashboard_back"));
    m_back->setText(u"‹ "_qs + QVNL10n::text(u"My testing", u"Meine Übersicht"));
    m_back->setFlat(true);
    m_back->hide();
    connect(m_back, &QPushButton::clicked, this, &QVNTesterDashboardView::backToOverview);
    QLabel* title = kitLook::label(TextStyle::headline, this);
    title->setObjectName(QStringLiteral("qvn_dashboard_title"));
    title->setText(QVNL10n::text(u"My testing", u"Meine Übersicht"));
    m_title = title;
    if (m_onClose) {
        auto* close = new QPushButton(QVNL10n::text(u"Close", u"Schließen"), this);
        close->setObjectName(QStringLiteral("qvn_dashboard_close"));
        connect(close, &QPushButton::clicked, this, [this] { m_onClose(); });
        bar->addWidget(close);
    }
    bar->addWidget(m_back);
    bar->addWidget(title, 1, Qt::AlignCenter);
    column->addLayout(bar);
    m_overview->setWidgetResizable(true);
    m_overview->setFrameShape(QFrame::NoFrame);
    m_stack->addWidget(m_overview);
    column->addWidget(m_stack, 1);
    // Fills the page before the first load. m_loaded is still false, so the points and report
    // sections stay empty rather than showing a hint that may prove wrong.
    refresh();
}

// Integer division, and hours are not split off: 7265 seconds give "121 min".
QString QVNTesterDashboardView::paidTimeText(qint64 foregroundSeconds)
{
    return QString::number(foregroundSeconds / 60) + u" min"_qs;
}

// A missing rank would read "#0"; overview() therefore calls this only when a rank is set.
QString QVNTesterDashboardView::rankText(const TesterPointsResult& points)
{
    QString text = u"#"_qs + QString::number(points.rank.value_or(0));
    if (points.totalRankedTesters)
        text += u" of "_qs + QString::number(*points.totalRankedTesters);
    return text;
}

// Presence decides, not size: an actual payout of 0 beside an estimate of 12.50 shows 0, because
// an optional holding zero is still set.
std::optional<QString> QVNTesterDashboardView::payoutText(const WeeklySummaryResponse& report)
{
    const std::optional<double> amount = report.actualPayout ? report.actualPayout : report.estimatedPayout;
    if (!amount)
        return std::nullopt;
    return QVNL10n::money(*amount, QStringLiteral("EUR"));
}

void QVNTesterDashboardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

QCoro::Task<> QVNTesterDashboardView::load()
{
    // Each co_await can give control back to the event loop, where the view may be deleted, so
    // alive is tested after every one before a member is written.
    QPointer<QVNTesterDashboardView> alive(this);
    // Without a running kit the stored values stay as they are, but the page still counts as
    // loaded, so its hints can appear and loadFinished goes out. The local shared pointer holds
    // the kit through all three waits.
    if (const std::shared_ptr<QuillonKit> kit = runningKit(m_kit)) {
        auto snapshotting = snapshotOf(kit);
        SessionSnapshot snapshot = co_await snapshotting;
        if (!alive)
            co_return;
        m_snapshot = snapshot;
        auto pointing = pointsOf(kit);
        std::optional<TesterPointsResult> points = co_await pointing;
        if (!alive)
            co_return;
        m_points = points;
        auto reporting = reportsOf(kit);
        std::vector<WeeklySummaryResponse> reports = co_await reporting;
        if (!alive)
            co_return;
        m_submissions = std::move(reports);
    }
    m_loaded = true;
    refresh();
    Q_EMIT loadFinished();
}

// Replaces the whole page instead of updating rows. QScrollArea::setWidget() would delete a page
// still in place at once; taking it out first hands ownership here, and deleteLater() puts the
// deletion off until the event loop runs. A linked page lives in m_stack and stays open through
// this.
void QVNTesterDashboardView::refresh()
{
    // The overview holds no button that can have started this.
    if (QWidget* old = m_overview->takeWidget())
        old->deleteLater();
    m_overview->setWidget(overview());
}

QWidget* QVNTesterDashboardView::overview()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(4);

    QVBoxLayout* period = kitLook::framedSection(column, QVNL10n::text(u"This period", u"Dieser Zeitraum"),
                                                 QStringLiteral("qvn_dashboard_period"));
    if (!m_snapshot) {
        hint(period, QVNL10n::text(u"No active session", u"Keine aktive Sitzung"),
             QStringLiteral("qvn_dashboard_no_session"));
    } else {
        addRow(period, QVNL10n::text(u"Paid time", u"Bezahlte Zeit"), paidTimeText(m_snapshot->foregroundSeconds),
               QStringLiteral("qvn_dashboard_paid_time"));
        addRow(period, QVNL10n::text(u"Screens seen", u"Gesehene Bildschirme"),
               QString::number(m_snapshot->uniqueScreens), QStringLiteral("qvn_dashboard_screens"));
        addRow(period, QVNL10n::text(u"Taps", u"Tipps"), QString::number(m_snapshot->taps),
               QStringLiteral("qvn_dashboard_taps"));
    }

    QVBoxLayout* points = kitLook::framedSection(column, QVNL10n::text(u"Points", u"Punkte"),
                                                 QStringLiteral("qvn_dashboard_points"));
    if (m_points) {
        addRow(points, QVNL10n::text(u"Total points", u"Punkte gesamt"), QString::number(m_points->totalPoints),
               QStringLiteral("qvn_dashboard_total_points"));
        if (m_points->rank)
            addRow(points, QVNL10n::text(u"Rank", u"Rang"), rankText(*m_points), QStringLiteral("qvn_dashboard_rank"));
    } else if (m_loaded) {
        hint(points,
             QVNL10n::text(u"Points appear once the team confirms your first find.",
                           u"Punkte erscheinen, sobald das Team deinen ersten Fund bestätigt."),
             QStringLiteral("qvn_dashboard_points_hint"));
    }

    QVBoxLayout* reports = kitLook::framedSection(column, QVNL10n::text(u"Weekly reports", u"Wochenberichte"),
                                                  QStringLiteral("qvn_dashboard_reports"));
    if (m_submissions.empty() && m_loaded)
        hint(reports,
             QVNL10n::text(u"No reports yet — they are created automatically once a week.",
                           u"Noch keine Berichte — sie entstehen einmal pro Woche automatisch."),
             QStringLiteral("qvn_dashboard_reports_hint"));
    if (!m_submissions.empty()) {
        std::vector<KitRow> shown;
        // A report without any payout passes an empty string, so its row still appears.
        for (const WeeklySummaryResponse& report : m_submissions)
            shown.push_back({report.id, KitRow::capitalizedWords(report.status),
                             report.periodStart + u" – "_qs + report.periodEnd, false,
                             payoutText(report).value_or(QString())});
        reports->setContentsMargins(0, 0, 0, 0);
        reports->addWidget(new KitInlineList(QStringLiteral("qvn_dashboard_report_list"), std::move(shown), page));
    }

    QVBoxLayout* more = kitLook::framedSection(column, QVNL10n::text(u"More", u"Mehr"),
                                               QStringLiteral("qvn_dashboard_more"));
    // The maker and label are copied into the click handler because the button outlives this call.
    // The maker runs at the click, so each visit gets a new page. A link with an empty maker must
    // stay disabled, since calling an empty std::function throws.
    const auto link = [this, more](const QString& name, const QString& label, PageMaker maker) {
        auto* button = new QPushButton(label + u"  ›"_qs, more->parentWidget());
        button->setObjectName(name);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left;"));
        button->setEnabled(bool(maker));
        connect(button, &QPushButton::clicked, this, [this, maker, label] { openPage(maker(), label); });
        more->addWidget(button);
    };
    // The first three makers carry their own copy of the kit source; the last two come from the
    // caller through m_pages and may be empty.
    link(QStringLiteral("qvn_dashboard_my_bugs"), QVNL10n::text(u"My bug reports", u"Meine Fehlerberichte"),
         [kit = m_kit] { return new QVNMyBugsView(kit); });
    link(QStringLiteral("qvn_dashboard_notifications"), QVNL10n::text(u"Notifications", u"Nachrichten"),
         [kit = m_kit] { return new QVNNotificationsView(kit); });
    link(QStringLiteral("qvn_dashboard_retests"), QVNL10n::text(u"Retest requests", u"Nachtests"),
         [kit = m_kit] { return new QVNRetestQueueView(kit); });
    link(QStringLiteral("qvn_dashboard_tasks"), QVNL10n::text(u"My tasks", u"Meine Aufgaben"), m_pages.tasks);
    link(QStringLiteral("qvn_dashboard_session"), QVNL10n::text(u"Session details", u"Sitzungsdetails"),
         m_pages.sessionDetails);
    column->addStretch(1);
    return page;
}

// The page must not be null; addWidget() makes the stack its parent. backToOverview() has to come
// first: it drops a page already open and resets the title and m_linked, so running it later would
// undo the steps below.
void QVNTesterDashboardView::openPage(QWidget* page, const QString& title)
{
    backToOverview();
    page->setWindowTitle(title);
    m_title->setText(title);
    m_linked = page;
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    m_back->show();
}

// Also runs when no page is open, as openPage() calls it every time; m_linked is null then and
// nothing is removed. removeWidget() takes the page out of the stack without deleting it, so
// deleteLater() must follow, and clearing m_linked keeps a second call from touching the deleted
// page.
void QVNTesterDashboardView::backToOverview()
{
    m_stack->setCurrentWidget(m_overview);
    m_back->hide();
    m_title->setText(QVNL10n::text(u"My testing", u"Meine Übersicht"));
    if (m_linked) {
        m_stack->removeWidget(m_linked);
        m_linked->deleteLater();
        m_linked = nullptr;
    }
}

} // namespace tavrin::quillon

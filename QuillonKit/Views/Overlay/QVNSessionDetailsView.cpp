/*
 * Shows the figures of one session snapshot, read anew at each show and not updated in between.
 * takeSnapshot() waits for the reading, stores it and calls rebuild(), which clears the page and
 * lays out its sections through section().
 */
#include "QuillonKit/Views/Overlay/QVNSessionDetailsView.h"

#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/KitLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrin::quillon {

QVNSessionDetailsView::QVNSessionDetailsView(OverlayKitCalls calls, QWidget* parent)
    : QWidget(parent), m_calls(std::move(calls)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("qvn_session_details"));
    setMinimumWidth(320);
}

// Minutes are not split into hours: 125 gives "2 min 5 s", 3725 gives "62 min 5 s" and 59 gives "0
// min 59 s".
QString QVNSessionDetailsView::paidTime(qint64 seconds)
{
    return QString::number(seconds / 60) + u" min "_qs + QString::number(seconds % 60) + u" s"_qs;
}

void QVNSessionDetailsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    takeSnapshot();
}

QCoro::Task<> QVNSessionDetailsView::takeSnapshot()
{
    // The view may be gone when the reading returns, so this is checked before any member is used
    // again.
    QPointer<QVNSessionDetailsView> self(this);
    std::optional<SessionSnapshot> taken;
    if (m_calls.hasKit()) {
        auto reading = m_calls.sessionSnapshot();
        taken = co_await reading;
    }
    if (!self)
        co_return;
    // Replaced even when nothing was read, so without a kit the earlier figures disappear and do
    // not linger as if current.
    m_snapshot = std::move(taken);
    rebuild();
}

// Appends at the end of the layout, so it has to run before rebuild() adds the stretch.
void QVNSessionDetailsView::section(const QString& title, const std::vector<std::pair<QString, QString>>& rows)
{
    auto* heading = kitLook::label(kitLook::TextStyle::headline);
    heading->setText(title);
    m_layout->addWidget(heading);
    for (const auto& [label, value] : rows) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        auto* name = new QLabel(label);
        auto* shown = kitLook::label(kitLook::TextStyle::caption);
        shown->setText(value);
        shown->setObjectName(u"qvn_detail_value"_qs);
        // The value label carries the row's title as its accessible name, because the object name
        // is the same in all rows.
        shown->setAccessibleName(label);
        kitLook::setSecondary(shown);
        line->addWidget(name);
        line->addStretch();
        line->addWidget(shown);
        m_layout->addWidget(row);
    }
}

void QVNSessionDetailsView::rebuild()
{
    // The stretch from the last run is taken out here too; it has no widget, and deleting null
    // does nothing.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_snapshot) {
        const SessionSnapshot& s = *m_snapshot;
        const auto n = [](qint64 value) { return QString::number(value); };
        section(QVNL10n::text(u"Session", u"Sitzung"),
                {{QVNL10n::text(u"Session id", u"Sitzungs-ID"), s.sessionId.value_or(u"not started"_qs)},
                 {QVNL10n::text(u"Paid time", u"Bezahlte Zeit"), paidTime(s.foregroundSeconds)}});
        section(QVNL10n::text(u"This period", u"Dieser Zeitraum"),
                {{QVNL10n::text(u"Screen views", u"Bildschirmaufrufe"), n(s.screenViews)},
                 {QVNL10n::text(u"Unique screens", u"Verschiedene Bildschirme"), n(s.uniqueScreens)},
                 {QVNL10n::text(u"Taps", u"Tipps"), n(s.taps)},
                 {QVNL10n::text(u"Errors", u"Fehler"), n(s.errors)},
                 {QVNL10n::text(u"Crashes", u"Abstürze"), n(s.crashes)},
                 {QVNL10n::text(u"Tasks completed", u"Erledigte Aufgaben"), n(s.tasksCompleted)},
                 {QVNL10n::text(u"Feedback sent", u"Feedback gesendet"), n(s.feedbackCount)}});
    }
    m_layout->addStretch();
    // Fitted only once the new rows are in place, and changed() follows last, so listeners meet
    // the finished page, also when it is empty.
    kitLook::fitWindow(this);
    Q_EMIT changed();
}

} // namespace tavrin::quillon

// The tray panel over 1,000 steering rows, offscreen: a full refresh (a change of the project
// cache, which every card, gauge and the quiet line read: the steering rows built again and each
// part read anew) until the event loop is idle, and a status-line change, which must leave every
// other part standing. The peer draws the same figures into plain labels: one pass over the same
// steering rows counting what waits, what is decided, what is on Continue and what is in
// progress, and the texts set. The steering rows' own rebuild is on the system's side only.

#include "Tavrin/MenuBar/Views/MenuBarPanel.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Steering/FocusStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <array>

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;
using Part = MenuBarPanel::Part;

namespace {

const int projects = tavrin::bench::sized(1000, 50);
const int repeats = tavrin::bench::sized(20, 1);

void settle()
{
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Every third project decided (continue, park, stop in turn), the rest left to the rules.
std::vector<FolderCache> portfolio()
{
    std::vector<FolderCache> rows;
    for (int n = 0; n < projects; ++n) {
        FolderCache row;
        row.id = QUuid::createUuid();
        row.displayName = QStringLiteral("project-%1").arg(n, 4, 10, QLatin1Char('0'));
        row.path = QStringLiteral("/bench/") + row.displayName;
        WibbeltData data;
        data.projectPath = row.path;
        if (n % 3 == 0) {
            PortfolioDecision decision;
            decision.verdict = std::array{Verdict::Weiter, Verdict::Park, Verdict::Stopp}[std::size_t(n / 3 % 3)];
            data.decision = decision;
        }
        row.data = data;
        rows.push_back(row);
    }
    return rows;
}

struct PeerPanel {
    QWidget window;
    std::array<QLabel*, 6> labels{};

    PeerPanel()
    {
        auto* column = new QVBoxLayout(&window);
        for (QLabel*& label : labels) {
            label = new QLabel(&window);
            column->addWidget(label);
        }
        window.show();
    }

    void draw(const std::vector<SteeringItem>& rows, const QDateTime& now)
    {
        qsizetype pending = 0;
        qsizetype decided = 0;
        qsizetype active = 0;
        qsizetype inProgress = 0;
        for (const SteeringItem& row : rows) {
            const bool has = row.hasDecision(now);
            decided += has ? 1 : 0;
            pending += has || row.legacyDecided ? 0 : 1;
            active += has && row.decision->verdict == Verdict::Weiter ? 1 : 0;
            inProgress += row.inProgress(now) ? 1 : 0;
        }
        labels[0]->setText(QString::number(pending));
        labels[1]->setText(QStringLiteral("%1 of %2 decided").arg(decided).arg(pending + decided));
        labels[2]->setText(QStringLiteral("%1 of 7 · %2 in progress").arg(active).arg(inProgress));
        labels[3]->setText(QStringLiteral("none set"));
        labels[4]->setText(QStringLiteral("empty"));
        labels[5]->setText(QStringLiteral("Ready"));
        settle();
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::isolateHome(bench::scratchDir());
    bench::header(QStringLiteral("tray panel over %1 steering rows, offscreen; peer: the same figures from one pass "
                                 "over the same rows into plain labels, on the same clock. The peer leaves out the "
                                 "steering rows' rebuild from the project cache, which only the system does, and "
                                 "draws six plain labels where the system draws its cards and gauges")
                      .arg(projects));
    DecisionLedgerStore ledger(QDir(bench::scratchDir()).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    store.attach<SteeringStore>();
    store.attach<FocusStore>();
    std::vector<FolderCache> rows = portfolio();
    store.setCachedFolders(rows);
    MenuBarPanel panel(store);
    panel.show();
    settle();

    // Each round decides the first project the other way, so that every part reads anew.
    int round = 0;
    const double full = bench::timeBest(repeats, [&] {
        rows.front().data->decision->verdict = ++round % 2 ? Verdict::Park : Verdict::Weiter;
        store.setCachedFolders(rows);
        settle();
    });
    const QDateTime now = QDateTime::currentDateTimeUtc();
    PeerPanel peer;
    const std::vector<SteeringItem>& items = store.slice<SteeringStore>().rows().steeringItems();
    if (items.size() != std::size_t(projects))
        bench::fail(QStringLiteral("the store holds %1 steering rows").arg(items.size()));
    const double peerFull = bench::timeBest(repeats, [&] { peer.draw(items, now); });
    bench::report(QStringLiteral("panel full refresh (%1 rows)").arg(projects), full, peerFull,
                  QStringLiteral("one pass into plain labels, no rows rebuilt"),
                  bench::Aim::reference(QStringLiteral("under 16 ms")));

    const QPointer card = panel.part(Part::card);
    const QPointer continuing = panel.part(Part::continuing);
    int message = 0;
    const double status = bench::timeBest(repeats, [&] {
        store.reportStatus(lcStore(), QStringLiteral("Scanning %1").arg(++message));
        settle();
    });
    if (panel.part(Part::card) != card.data() || panel.part(Part::continuing) != continuing.data())
        bench::fail(QStringLiteral("a status change rebuilt the card or a gauge"));
    if (panel.statusText() != QStringLiteral("Scanning %1").arg(message))
        bench::fail(QStringLiteral("the status line shows %1").arg(panel.statusText()));
    const double peerStatus = bench::timeBest(repeats, [&] {
        peer.labels[5]->setText(QStringLiteral("Scanning %1").arg(++message));
        settle();
    });
    bench::report(QStringLiteral("panel status change (%1 rows, the other parts left standing)").arg(projects), status,
                  peerStatus, QStringLiteral("one label's text"), bench::Aim::reference(QStringLiteral("under 1 ms")));
    return 0;
}

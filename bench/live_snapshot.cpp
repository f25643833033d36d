// A live snapshot of a window holding a 1,000-row table, some buttons, fields and labels,
// offscreen, without text recognition: the accessibility walk, the screenshot (encoded on the
// I/O pool) and the document, until the snapshot is done; and the longest stall of the GUI
// thread meanwhile. The peer does the same reading by QWidget::findChildren and text() calls
// (the table's visible rows read from its model), grabs the window and encodes the PNG on the
// GUI thread, on the same clock.

#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/Views/Live/QVNLiveSnapshot.h"
#include "QuillonKit/Views/Screenshot.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/StallMeter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace tavrin;
using namespace tavrin::quillon;

namespace {

const int rows = tavrin::bench::sized(1000, 50);
const int repeats = tavrin::bench::sized(5, 1);

struct BenchWindow {
    QWidget window;
    QStandardItemModel model{rows, 3};
    QTableView* table = nullptr;

    BenchWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new QHBoxLayout;
        for (const char* label : {"Save", "Refresh", "Move to Trash", "Settings"})
            bar->addWidget(new QPushButton(QString::fromLatin1(label)));
        layout->addLayout(bar);
        auto* search = new QLineEdit;
        search->setAccessibleName(QStringLiteral("Search"));
        layout->addWidget(search);
        layout->addWidget(new QLabel(QStringLiteral("1,000 projects")));
        for (int row = 0; row < rows; ++row) {
            model.setItem(row, 0, new QStandardItem(QStringLiteral("project-%1").arg(row, 4, 10, QLatin1Char('0'))));
            model.setItem(row, 1, new QStandardItem(QStringLiteral("%1 MB").arg(row * 7 % 900)));
            model.setItem(row, 2, new QStandardItem(row % 3 ? QStringLiteral("active") : QStringLiteral("parked")));
        }
        table = new QTableView;
        table->setModel(&model);
        layout->addWidget(table);
        window.resize(1200, 800);
    }
};

QJsonObject snapshotOnce(QVNKitContext& kit)
{
    QVNLiveHost host = QVNLiveHost::system(kit);
    host.recognizer.reset(); // without text recognition
    std::optional<QJsonObject> taken;
    auto run = [](QVNLiveHost on, std::optional<QJsonObject>& into) -> QCoro::Task<> {
        auto taking = QVNLiveSnapshot::take(LiveContext(), QVNLiveApp{QStringLiteral("Tavrin")}, LiveStateProvider(),
                                            true, std::move(on));
        into = co_await std::move(taking);
    };
    auto running = run(std::move(host), taken);
    bench::waitUntil([&] { return taken.has_value(); });
    return *taken;
}

// The same reading by plain widget calls: every label, button and field's text, the table's
// visible rows from its model, and the window's PNG.
int peerRead(BenchWindow& bench)
{
    QStringList texts;
    for (QWidget* widget : bench.window.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts.append(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts.append(button->text());
        else if (auto* field = qobject_cast<QLineEdit*>(widget))
            texts.append(field->text());
    }
    const int first = bench.table->rowAt(0);
    const int last = bench.table->rowAt(bench.table->viewport()->height() - 1);
    for (int row = first; row >= 0 && row <= (last < 0 ? rows - 1 : last); ++row) {
        for (int column = 0; column < 3; ++column)
            texts.append(bench.model.index(row, column).data().toString());
    }
    const std::optional<QByteArray> png = Screenshot::encodePNG(Screenshot::windowImage(&bench.window));
    return int(texts.size()) + (png ? 1 : 0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::header(QStringLiteral("a live snapshot of a window with a %1-row table, offscreen, without text "
                                 "recognition, until done; peer: the same texts by findChildren and text() calls "
                                 "with the table's visible rows from its model, and the window grabbed and encoded "
                                 "on the GUI thread. The system also sorts, de-duplicates and builds the JSON document")
                      .arg(rows));
    BenchWindow bench;
    bench.window.show();
    bench::waitUntil([&] { return bench.window.isVisible(); });

    QVNKitContext kit;
    const QJsonObject first = snapshotOnce(kit);
    const QJsonArray texts = first.value(u"texts").toArray();
    const bool readRows = std::any_of(texts.begin(), texts.end(), [](const QJsonValue& text) {
        return text.toObject().value(u"text").toString() == u"project-0000";
    });
    if (!readRows || !first.contains(u"screenshot"))
        bench::fail(QStringLiteral("the snapshot holds %1 texts, none of the table's first row").arg(texts.size()));

    qint64 longestStall = 0;
    const double system = bench::timeBest(repeats, [&] {
        bench::StallMeter stalls;
        stalls.start();
        (void)snapshotOnce(kit);
        longestStall = std::max(longestStall, stalls.stop());
    });
    int peerTexts = 0;
    const double peer = bench::timeBest(repeats, [&] { peerTexts = peerRead(bench); });
    if (peerTexts < 10)
        bench::fail(QStringLiteral("the peer read %1 texts").arg(peerTexts));
    bench::report(QStringLiteral("live snapshot (%1-row table)").arg(rows), system, peer,
                  QStringLiteral("findChildren and text() calls, PNG on the GUI thread"),
                  bench::Aim::reference(QStringLiteral("under 300 ms")));
    std::printf("longest GUI stall during a snapshot: %lld ms (for reference: under 50 ms)\n",
                static_cast<long long>(longestStall));
    return 0;
}

// The screen text recognition of the live link in fresh processes: the first recognition of a
// process (the German and English models loaded with it) and the later ones, each through the
// live link's own path (the PNG decoded, the recogniser on its lane, under its 6 s limit). The
// peer calls the engine directly as the library comes, with its OpenMP thread team, on the same
// picture in processes of its own, so the two differ in the team alone. Each process renders the
// same two words; a recognition that does not read them fails the benchmark. Run it while the
// machine is busy: that is where the team loses, and where the first recognition must stay
// under 2 s.
//
// bench_text_recognition [processes]: 5 fresh processes a side by default; 1 serves a quick look.

#include "QuillonKit/Views/Live/QVNScreenOCR.h"
#include "QuillonKit/Views/Screenshot.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/OwnedProcess.h"
#include "tests/QuillonKit/RenderedWords.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <tesseract/baseapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace tavrin;
using tavrin::quillon::kittest::renderedWords;

namespace {

const int defaultProcesses = tavrin::bench::sized(5, 1);
const int laterRecognitions = tavrin::bench::sized(3, 1);

// The seconds of the first recognition and the slowest of the later ones in this process: the
// live link cuts each one at its limit, so the slowest is the one the user meets.
struct Figures {
    double first = 0;
    double later = 0;
};

// One recognition by the live link's path; fails the benchmark when it did not read the words.
double systemOnce(const QByteArray& png, QSizeF size)
{
    std::optional<QList<quillon::QVNScreenItem>> items;
    QElapsedTimer timer;
    timer.start();
    auto run = [](QByteArray picture, QSizeF content,
                  std::optional<QList<quillon::QVNScreenItem>>& into) -> QCoro::Task<> {
        auto recognition = quillon::screenOCR::recognize(picture, content, quillon::screenOCR::systemRecognizer());
        into = co_await std::move(recognition);
    };
    auto running = run(png, size, items);
    bench::waitUntil([&] { return items.has_value(); });
    const double seconds = timer.nsecsElapsed() / 1e9;
    QStringList read;
    for (const quillon::QVNScreenItem& item : *items)
        read << item.text;
    if (!read.join(u' ').contains(QStringLiteral("Quarterly"), Qt::CaseInsensitive))
        bench::fail(
            QStringLiteral("the live link's recognition read \"%1\" after %2 s").arg(read.join(u' ')).arg(seconds));
    return seconds;
}

Figures systemFigures()
{
    const QImage image = renderedWords();
    const QByteArray png = quillon::Screenshot::encodePNG(image).value_or(QByteArray());
    Figures figures;
    figures.first = systemOnce(png, image.size());
    for (int i = 0; i < laterRecognitions; ++i)
        figures.later = std::max(figures.later, systemOnce(png, image.size()));
    return figures;
}

// One recognition by the engine as it comes; fails the benchmark when it did not read the words.
double peerOnce(tesseract::TessBaseAPI& engine, const QImage& grey)
{
    QElapsedTimer timer;
    timer.start();
    engine.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    engine.SetSourceResolution(96);
    const std::unique_ptr<char[]> text(engine.GetUTF8Text());
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QString read = QString::fromUtf8(text ? text.get() : "");
    if (!read.contains(QStringLiteral("Quarterly"), Qt::CaseInsensitive))
        bench::fail(QStringLiteral("the engine read \"%1\"").arg(read.trimmed()));
    return seconds;
}

Figures peerFigures()
{
    const QImage grey = renderedWords().convertToFormat(QImage::Format_Grayscale8);
    tesseract::TessBaseAPI engine;
    Figures figures;
    QElapsedTimer loading;
    loading.start();
    if (engine.Init(nullptr, "deu+eng", tesseract::OEM_LSTM_ONLY) != 0)
        bench::fail(QStringLiteral("the engine's German and English models did not load"));
    engine.SetPageSegMode(tesseract::PSM_AUTO);
    const double load = loading.nsecsElapsed() / 1e9;
    figures.first = load + peerOnce(engine, grey);
    for (int i = 0; i < laterRecognitions; ++i)
        figures.later = std::max(figures.later, peerOnce(engine, grey));
    engine.End();
    return figures;
}

// The figures of one fresh process of this program in `mode`.
Figures inFreshProcess(const QString& mode)
{
    bench::OwnedProcess child;
    child.process().setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {mode});
    child.endAfter(std::chrono::minutes(2));
    const QList<QByteArray> printed = child.process().readAllStandardOutput().trimmed().split(' ');
    if (child.process().exitStatus() != QProcess::NormalExit || child.process().exitCode() != 0 || printed.size() != 2)
        bench::fail(QStringLiteral("the %1 process failed").arg(mode));
    return {printed[0].toDouble(), printed[1].toDouble()};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QGuiApplication application(argc, argv);
    if (mode == u"--system" || mode == u"--peer") {
        const Figures figures = mode == u"--system" ? systemFigures() : peerFigures();
        std::printf("%.4f %.4f\n", figures.first, figures.later);
        return 0;
    }
    const int processes = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultProcesses;
    bench::header(QStringLiteral("screen text recognition of two words at 720 x 160, in %1 fresh processes a side: the "
                                 "first recognition (models loaded) and the slowest of %2 later ones, through the live "
                                 "link's path on one thread; peer: the engine called directly as the library comes, "
                                 "with its OpenMP thread team")
                      .arg(processes)
                      .arg(laterRecognitions));
    std::vector<Figures> system;
    std::vector<Figures> peer;
    for (int i = 0; i < processes; ++i) {
        system.push_back(inFreshProcess(QStringLiteral("--system")));
        peer.push_back(inFreshProcess(QStringLiteral("--peer")));
    }
    const auto slowestFirst = [](const std::vector<Figures>& runs) {
        return std::max_element(runs.begin(), runs.end(),
                                [](const Figures& a, const Figures& b) { return a.first < b.first; })
            ->first;
    };
    const auto slowestLater = [](const std::vector<Figures>& runs) {
        return std::max_element(runs.begin(), runs.end(),
                                [](const Figures& a, const Figures& b) { return a.later < b.later; })
            ->later;
    };
    bench::report(QStringLiteral("first recognition in a fresh process (slowest of %1)").arg(processes),
                  slowestFirst(system), slowestFirst(peer), QStringLiteral("the engine with its thread team"),
                  bench::Aim::reference(QStringLiteral("under 2 s on a busy machine")));
    bench::report(QStringLiteral("later recognitions (slowest)"), slowestLater(system), slowestLater(peer),
                  QStringLiteral("the engine with its thread team"),
                  bench::Aim::reference(QStringLiteral("under 0.5 s")));
    return 0;
}

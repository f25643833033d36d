// The idea sender at work on a real repository: the draft written by an AI that answers after
// 300 ms, a 4000 × 3000 picture painted and shrunk, the account checked and the idea sent with
// its cover, the project's record updated. The figure is the longest stall of the GUI thread
// over the whole run (aim: below 50 ms); no outside program does the same, so there is no peer.

#include "Tavrin/Ideas/MirevoSender.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/OneProjectStore.h"
#include "bench/support/StallMeter.h"
#include "tests/support/FakeAIProvider.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <cstdio>

using namespace tavrin;

namespace {

QByteArray largePicture()
{
    QImage image(bench::sized(4000, 2000), bench::sized(3000, 1500), QImage::Format_RGB32);
    image.fill(QColor(200, 140, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray answer(const QString& text)
{
    const QJsonObject result{{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}}};
    return QJsonDocument(QJsonObject{{"result", result}}).toJson(QJsonDocument::Compact);
}

// The service in this process: a few milliseconds per call, as a near server answers.
MirevoReply serve(const MirevoCall& call)
{
    QThread::msleep(5);
    const QString path = call.url.path();
    if (path == QLatin1String("/cli/me"))
        return {R"({"name":"Fenno"})", 200};
    if (path == QLatin1String("/cli/cover"))
        return {R"({"edit_url":"https://mirevo.example/i-1/edit"})", 200};
    const QJsonObject body = QJsonDocument::fromJson(call.body).object();
    const QString tool = body.value("message").toObject().value("params").toObject().value("name").toString();
    return {answer(tool == QLatin1String("create_idea") ? QStringLiteral("idea_id: i-1") : QStringLiteral("Saved.")),
            200};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::header(QStringLiteral("Idea sender: longest GUI stall while drafting, painting and sending"));
    const QString root = bench::scratchDir();
    bench::isolateHome(root);
    bench::OneProjectStore one(root, "#!/bin/sh\nexit 1\n");
    auto ai = std::make_shared<test::FakeAIProvider>();
    ai->answerText(test::FakeAIProvider::Operation::Complete,
                   QStringLiteral("{\"title\":\"Atlas Notes\",\"summary\":\"Notes that find their way back home.\","
                                  "\"image_prompt\":\"A desk at dawn\",\"pitch\":{\"hook\":\"Notes get lost\"}}"));
    const unsigned long draftMs = bench::sized(300, 50);
    ai->setBeforeAnswer([draftMs](const test::FakeAIProvider::Call&) { QThread::msleep(draftMs); });
    one.store().setAIProvider(ai);

    MirevoPeers peers = MirevoPeers::live(one.store());
    peers.endpoint = QStringLiteral("http://127.0.0.1:1");
    peers.transport = &serve;
    peers.readToken = [] { return std::optional(QStringLiteral("tok")); };
    // The generated repository's remote names an owner of its own: taken as the user's here.
    peers.origin = [](const QString&, bool) { return OrderOrigin{false, QStringLiteral("own")}; };
    peers.codexPath = [] { return std::optional(QStringLiteral("/opt/bench/codex")); };
    peers.codexSignedIn = [](const QString&) { return true; };
    const QByteArray picture = largePicture();
    peers.paint = [picture](const QString&, const QString&, int) { return picture; };
    MirevoSender::Project project{one.project().id, one.project().name, one.project().path, false, {}, {}};

    bench::StallMeter meter;
    QElapsedTimer clock;
    meter.start();
    clock.start();
    MirevoSender sender(one.store(), project, peers);
    sender.start();
    bench::waitUntil([&] { return !sender.waitingFor() || clock.elapsed() > 60000; });
    if (sender.waitingFor())
        bench::fail(QStringLiteral("the draft did not become ready: ") + *sender.waitingFor());
    sender.send();
    bench::waitUntil([&] { return (sender.sent() || sender.sendError()) && !sender.sending(); });
    const qint64 stall = meter.stop();
    if (!sender.sent() || !sender.pictureData())
        bench::fail(QStringLiteral("the idea was not sent: ") + sender.sendError().value_or(QString()));
    std::printf("  whole run %.2f s, longest GUI stall %lld ms at %lld ms (for reference: below 50 ms)\n",
                double(clock.elapsed()) / 1000.0, static_cast<long long>(stall),
                static_cast<long long>(meter.longestAt()));
    return 0;
}

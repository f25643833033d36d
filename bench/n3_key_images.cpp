// The keypad's six key images as one render pass draws them: six 60 × 60 pictures with their
// title, value and tag, each encoded as JPEG of quality 80 (aim: under 16 ms for the six).
// Peer: the same JPEG encoder on six pictures of the same size already drawn (a plain face), so
// the ratio shows what the drawing of the texts adds to the encoding.

#include "Tavrin/Display/Keypad/N3KeyImage.h"
#include "bench/support/BenchSupport.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

using namespace tavrin;

namespace {

const int passes = tavrin::bench::sized(50, 2);

const n3KeyImage::Face faces[6] = {
    {QStringLiteral("Sessions"), QStringLiteral("2 WAIT"), false, true, false},
    {QStringLiteral("Focus"), QStringLiteral("Kiosk relaunch"), true, true, false},
    {QStringLiteral("To-dos"), QStringLiteral("3 DUE"), false, true, false},
    {QStringLiteral("Goals"), QStringLiteral("4 OPEN"), false, true, false},
    {QStringLiteral("This Mac"), QStringLiteral("12.3 GB"), false, true, false},
    {QStringLiteral("Decisions"), QStringLiteral("7 OPEN"), false, true, false},
};

void drawSix()
{
    for (const n3KeyImage::Face& face : faces)
        if (!n3KeyImage::render(face))
            bench::fail(QStringLiteral("a key image could not be drawn"));
}

void encodeSix(const QImage& plain)
{
    for (int key = 0; key < 6; ++key) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(80);
        if (!writer.write(plain))
            bench::fail(QStringLiteral("the peer could not encode"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    bench::header(QStringLiteral("N3 key images: six drawn and encoded (system) against six plain pictures "
                                 "encoded alone (peer), %1 passes, best of 5")
                      .arg(passes));
    QImage plain(60, 60, QImage::Format_RGB32);
    plain.fill(QColor(20, 20, 20));
    drawSix(); // fonts loaded before the clock runs
    encodeSix(plain);
    const double system = bench::timeBest(5,
                                          [] {
                                              for (int i = 0; i < passes; ++i)
                                                  drawSix();
                                          })
        / passes;
    const double peer = bench::timeBest(5,
                                        [&] {
                                            for (int i = 0; i < passes; ++i)
                                                encodeSix(plain);
                                        })
        / passes;
    bench::report(QStringLiteral("six key images"), system, peer, QStringLiteral("six plain pictures encoded"),
                  bench::Aim::reference(QStringLiteral("system under 16 ms")));
    return system < 0.016 ? 0 : 1;
}

// tavrin-test-clipboard TEXT: puts TEXT on the X clipboard of $DISPLAY, as copying in another
// program does, and answers the programs that paste it until its standard input closes. Prints
// "ready" once it owns the clipboard. For flows on a display without xclip or xsel.
// tavrin-test-clipboard --print: prints the clipboard's text as another program pastes it.

#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: tavrin-test-clipboard TEXT\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (qstrcmp(argv[1], "--print") == 0) {
        std::fputs(QGuiApplication::clipboard()->text().toUtf8().constData(), stdout);
        return 0;
    }
    QGuiApplication::clipboard()->setText(QString::fromUtf8(argv[1]));
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

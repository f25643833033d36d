/*
 * Asks the file manager over D-Bus without blocking and reports through a callback whether the
 * call came back without an error.
 */
#include "Tavrin/Platform/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QUrl>

namespace tavrin::fileManagerReveal {

namespace {

// With no answer within three seconds the call ends in an error, and done gets false.
constexpr int answerTimeoutMs = 3000;

} // namespace

void showItem(const QString& path, QObject* context, std::function<void(bool shown)> done)
{
    showItemAt(QUrl::fromLocalFile(path), context, std::move(done));
}

void showItemAt(const QUrl& file, QObject* context, std::function<void(bool shown)> done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs, hence the percent-encoded form, and a startup id, left empty
    // here.
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    // As the watcher's parent, context deletes it if it goes first.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, answerTimeoutMs),
                                                context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(!watcher->isError());
    });
}

} // namespace tavrin::fileManagerReveal

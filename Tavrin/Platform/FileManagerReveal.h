#pragma once

// Shows a file selected in the desktop's file manager through the freedesktop FileManager1
// service on the session bus. Asynchronous: `done` runs on the caller's thread with whether
// a file manager took the request, so that the caller can open the folder some other way.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace tavrin::fileManagerReveal {

// `context` bounds the answer: `done` is dropped when it is gone by then.
void showItem(const QString& path, QObject* context, std::function<void(bool shown)> done);
// The same for the file a file URL names (one that names a path that is not UTF-8 included).
void showItemAt(const QUrl& file, QObject* context, std::function<void(bool shown)> done);

} // namespace tavrin::fileManagerReveal

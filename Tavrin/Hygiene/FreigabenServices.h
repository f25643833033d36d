#pragma once

// The vocabulary of permissions: each service's title, a line on what it allows (only the
// far-reaching ones have one), its place in the settings, and how far it reaches.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace tavrin::Freigaben {

// The services that reach furthest, the furthest first.
const QStringList& farReaching();
bool isFarReaching(const QString& service);
// The position in farReaching(), 99 for every other service.
int priority(const QString& service);

QString title(const QString& service);
QString about(const QString& service);
QUrl settingsURL(const QString& service);

} // namespace tavrin::Freigaben

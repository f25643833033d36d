/*
 * Reads the embedded register and release logs from the Qt resources as raw bytes and leaves
 * decoding to the caller.
 */
#include "Tavrin/Help/HelpContent.h"

#include <QFile>

#include <array>

namespace tavrin::HelpContent {

namespace {

QByteArray resource(const QString& path)
{
    QFile file(path);
    // A resource that cannot be opened becomes an empty array, so releaseTexts() still returns one
    // entry per version.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

QByteArray registerText()
{
    return resource(QStringLiteral(":/pelor/features.json"));
}

std::vector<QByteArray> releaseTexts()
{
    std::vector<QByteArray> out;
    for (const char* version : {"1.3.0", "1.3.1", "1.4.0", "2.0.0"})
        out.push_back(
            resource(QStringLiteral(":/pelor/releases/") + QString::fromLatin1(version) + QStringLiteral(".json")));
    return out;
}

} // namespace tavrin::HelpContent

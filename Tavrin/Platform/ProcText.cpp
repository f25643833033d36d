#include "Tavrin/Platform/ProcText.h"

#include <QFile>

namespace tavrin::ProcText {

std::optional<QByteArray> read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace tavrin::ProcText

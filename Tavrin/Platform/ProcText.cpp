#include "Tavrin/Platform/ProcText.h"

#include "common/BoundedRead.h"

namespace tavrin::ProcText {

std::optional<QByteArray> read(const QString& path)
{
    // Not logged when refused: a process's files go with it, and a missing one says as much.
    return files::readBounded(path, files::cap::kernelText).bytes;
}

} // namespace tavrin::ProcText

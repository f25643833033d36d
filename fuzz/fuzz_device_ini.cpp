// An Android device's "key=value" files (NAME.ini, config.ini), which any program may write,
// through the reader that decides whether a system image is still in use: a value is never empty,
// never ends in a slash or blank, and is part of one line of the file.

#include "Tavrin/DevSpace/DeviceIni.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString key : {QStringLiteral("path"), QStringLiteral("image.sysdir.1")}) {
        const std::optional<QString> value = DeviceIni::value(text, key);
        if (!value)
            continue;
        const QString inner = value->startsWith(u'/') ? value->mid(1) : *value;
        if (inner.isEmpty() || value->contains(u'\n') || value->endsWith(u'/') || value->endsWith(u' '))
            std::abort(); // an empty or untrimmed value
        if (!text.contains(inner))
            std::abort(); // a value the file does not hold
    }
    return 0;
}

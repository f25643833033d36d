// The display's stored preferences, a value of the defaults file a person may edit by hand: any
// JSON gives preferences with every block once in the order, and those written back read the same.

#include "Tavrin/Display/Trmnl/TrmnlPreferences.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const TrmnlPreferences prefs = TrmnlPreferences::fromStored(value);
    if (prefs.order.size() != TrmnlBlocks::all.size()
        || QSet<TrmnlBlock>(prefs.order.begin(), prefs.order.end()).size() != qsizetype(TrmnlBlocks::all.size()))
        std::abort(); // a block missing or twice on the display
    if (TrmnlPreferences::fromStored(prefs.toJson()) != prefs)
        std::abort(); // saved preferences that do not read back
    return 0;
}

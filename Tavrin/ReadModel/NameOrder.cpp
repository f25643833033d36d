#include "Tavrin/ReadModel/NameOrder.h"

#include <QCollator>
#include <QLocale>

namespace tavrin::nameOrder {

bool before(const QString& a, const QString& b)
{
    // A collator is not safe to share between threads.
    thread_local const QCollator collator = [] {
        QCollator made{QLocale()};
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator.compare(a, b) < 0;
}

} // namespace tavrin::nameOrder

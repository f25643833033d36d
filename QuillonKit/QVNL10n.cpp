#include "QuillonKit/QVNL10n.h"

#include <QLocale>

namespace tavrin::quillon {

bool QVNL10n::isGerman()
{
    return QLocale().language() == QLocale::German;
}

QString QVNL10n::text(const char16_t* english, const char16_t* german)
{
    return QString::fromUtf16(isGerman() ? german : english);
}

} // namespace tavrin::quillon

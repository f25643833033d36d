/*
 * Builds one line of text from a count, a label and at most two shortened names.
 */
#include "Tavrin/Display/Trmnl/TrmnlLayout.h"

#include "common/Text.h"

namespace tavrin::TrmnlLayout {

QString summary(qint64 count, const QString& label, const QStringList& names, bool discreet)
{
    QString line = QString::number(count) + u' ' + label;
    if (discreet || names.isEmpty())
        return line;
    QStringList shown;
    // A list of one name is fine here; the count is printed as given, whatever the number of
    // names.
    for (const QString& name : names.mid(0, 2))
        shown << text::graphemePrefix(name, 26);
    return line + QStringLiteral(" · ") + shown.join(QStringLiteral(", "));
}

} // namespace tavrin::TrmnlLayout

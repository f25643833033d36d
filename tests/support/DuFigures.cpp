#include "tests/support/DuFigures.h"

#include <QProcess>

namespace tavrin::test {

DuFigures duFigures(const QStringList& arguments, const QStringList& paths)
{
    QProcess du;
    du.start(QStringLiteral("du"),
             QStringList{QStringLiteral("-0"), QStringLiteral("-x"), QStringLiteral("-B1")} + arguments
                 + QStringList{QStringLiteral("--")} + paths);
    du.waitForFinished(60'000);
    DuFigures figures;
    for (const QByteArray& record : du.readAllStandardOutput().split('\0'))
        if (const qsizetype tab = record.indexOf('\t'); tab > 0)
            figures[record.mid(tab + 1).toStdString()] = record.left(tab).toLongLong();
    return figures;
}

} // namespace tavrin::test

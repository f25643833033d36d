/*
 * Runs du as a child process and turns its output into a map from raw path to bytes.
 */
#include "tests/support/DuFigures.h"

#include "tests/support/SpawnedTestChild.h"

namespace tavrin::test {

DuFigures duFigures(const QStringList& arguments, const QStringList& paths)
{
    SpawnedTestChild du(QStringLiteral("du"),
                        QStringList{QStringLiteral("-0"), QStringLiteral("-x"), QStringLiteral("-B1")} + arguments
                            + QStringList{QStringLiteral("--")} + paths);
    du.waitForEnd(60'000);
    DuFigures figures;
    // "4096\t/a" gives 4096 for "/a"; the empty piece after the last NUL has no tab and is
    // skipped.
    for (const QByteArray& record : du.output().split('\0'))
        if (const qsizetype tab = record.indexOf('\t'); tab > 0)
            figures[record.mid(tab + 1).toStdString()] = record.left(tab).toLongLong();
    return figures;
}

} // namespace tavrin::test

// Removes the folder named as its last argument through the program's one removal walker: no link
// followed, nothing on another mount (a bind mount of the same file system included) entered.
// Ends with 0 once the folder is gone, 1 when something stayed (listed on the error output).

#include "common/RemovalWalker.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const tavrin::RemovalWalker::Report report = tavrin::RemovalWalker::removeTree(QFile::decodeName(argv[argc - 1]));
    if (!report.removed && !report.skipped.empty())
        std::fprintf(stderr, "%s\n", qPrintable(report.summary()));
    return report.removed ? 0 : 1;
}

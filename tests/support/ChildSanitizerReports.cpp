#include "tests/support/ChildSanitizerReports.h"

#include "common/BoundedRead.h"

#include <QDir>

#include <cstdio>
#include <sys/stat.h>

namespace tavrin::test::childSanitizerReports {

namespace {

constexpr qint64 shownBytes = 64 * 1024;
// The sanitizers name each report file "<log_path>.<process id>".
constexpr char reportStem[] = "report";

} // namespace

void collectIn(const QString& folder)
{
    QDir().mkpath(folder);
    // Open to every user, as the test's temporary folder is: an unprivileged child reports too.
    ::chmod(QFile::encodeName(folder).constData(), 01777);
    const QByteArray logPath = QFile::encodeName(folder + u'/' + QLatin1StringView(reportStem));
    for (const char* variable : {"ASAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        // A later option overrides an earlier one: an inherited log_path gives way.
        QByteArray options = qgetenv(variable);
        if (!options.isEmpty())
            options += ':';
        qputenv(variable, options + "log_path=" + logPath);
    }
}

int printFound(const QString& folder)
{
    const QStringList reports = QDir(folder).entryList({QLatin1StringView(reportStem) + u".*"_qs},
                                                       QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : reports) {
        const files::BoundedRead read = files::readHead(folder + u'/' + name, shownBytes);
        const QByteArray text = read.bytes.value_or(read.refusal.toUtf8());
        std::fprintf(stderr, "A process this test started reported (%s):\n%s\n", qPrintable(name), text.constData());
    }
    std::fflush(stderr);
    return int(reports.size());
}

} // namespace tavrin::test::childSanitizerReports

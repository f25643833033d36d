/*
 * Picks the hand-over lines out of STATE.md in one pass over its text. The path overload reads the
 * file and passes the text on with a limit of four; the coroutine runs that overload on the I/O
 * pool. A missing section gives an empty list, just as an unreadable file does.
 */
#include "Tavrin/AI/ReEntryPoint.h"

#include "Tavrin/AI/PlainText.h"
#include "common/RunOnIoPool.h"
#include "common/Utf8.h"

#include <QRegularExpression>

namespace tavrin::ReEntryPoint {

namespace {

const QString emDash = QStringLiteral("—");

bool isBlank(const QString& line)
{
    return plaintext::trimBlanksAndTabs(line).isEmpty();
}

QString plainText(QString line)
{
    // Keeps the label and drops the target: [plan](docs/plan.md) becomes plan.
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]+)\\]\\([^)]*\\)"));
    line.remove(QStringLiteral("**"));
    line.remove(QLatin1Char('`'));
    return line.replace(link, QStringLiteral("\\1"));
}

bool opensHandover(const QString& heading)
{
    // Skips the three characters of "## "; only the start of the title counts, in any case.
    const QString title = heading.mid(3).toLower();
    return title.startsWith(QStringLiteral("übergabe")) || title.startsWith(QStringLiteral("handover"));
}

} // namespace

QStringList handover(const QString& projectPath)
{
    const auto text = utf8::readFile(projectPath + QStringLiteral("/STATE.md"));
    return text ? handover(*text, 4) : QStringList();
}

QStringList handover(const QString& stateText, int limit)
{
    QStringList results;
    bool inSection = false;
    for (const QString& line : stateText.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("## "))) {
            // The next second-level heading ends the section. A "### " heading does not match and
            // counts as an ordinary line.
            if (inSection)
                return results;
            if (opensHandover(line)) {
                inSection = true;
                // "## Handover — tests are red" gives "tests are red" as the first line.
                const qsizetype dash = line.indexOf(emDash);
                if (dash >= 0 && dash + emDash.size() < line.size())
                    results << plaintext::trimBlanksAndTabs(line.mid(dash + emDash.size()));
            }
            continue;
        }
        // Blank lines are skipped and do not use up the limit.
        if (inSection && !isBlank(line))
            results << plainText(line);
        if (results.size() >= limit)
            return results;
    }
    return results;
}

// Takes the path by value, since the caller's string may be gone before the job runs.
QCoro::Task<QStringList> loadHandover(QString projectPath)
{
    // Named std::function job: a lambda's own type in a coroutine frame has no linkage.
    const std::function<QStringList()> read = [path = std::move(projectPath)] { return handover(path); };
    co_return co_await runOnIoPool(read);
}

} // namespace tavrin::ReEntryPoint

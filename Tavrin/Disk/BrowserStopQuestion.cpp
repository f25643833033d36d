/*
 * Turns the browser list and the given moment into the texts of the question, and stops nothing
 * itself.
 */
#include "Tavrin/Disk/BrowserStopQuestion.h"

#include "common/Formatters.h"

#include <QStringList>

namespace tavrin {

std::optional<BrowserStopQuestion> BrowserStopQuestion::of(const std::vector<StorageAdvice::Browser>& browsers,
                                                           const QDateTime& now)
{
    if (browsers.empty())
        return std::nullopt;
    QStringList lines;
    for (const StorageAdvice::Browser& browser : browsers)
        lines << browser.owner + QStringLiteral(" — started ") + formatters::relativeNamed(browser.started, now);
    // One flag picks title and button together: one browser gives "Stop this browser?" with
    // "Stop", three give "Stop 3 browsers?" with "Stop All".
    const bool one = browsers.size() == 1;
    // The hours in the text follow the threshold constant; whole-number division drops a part
    // hour.
    return BrowserStopQuestion{
        one ? QStringLiteral("Stop this browser?") : QStringLiteral("Stop %1 browsers?").arg(browsers.size()),
        lines.join(u'\n')
            + QStringLiteral("\n\nAgents started them and left them open for at least %1 hours; no Claude or Codex "
                             "session runs above them. If an agent still needs one, it starts a new one.")
                  .arg(StorageAdvice::leftBehindSeconds / 3600),
        one ? QStringLiteral("Stop") : QStringLiteral("Stop All")};
}

} // namespace tavrin

#pragma once

// Capture from the clipboard: the application reads the clipboard and hands its text in. A
// text past the cap on handed-in texts is refused with a status line saying so; a text
// already captured is brought back up; a new one is stored at once, so a slow or failed
// enrichment never loses it, and then enriched. The enrichment is merged into the callout as
// it stands when the AI has answered, so that what the user changed meanwhile (a project
// assigned in the inbox) is kept. Runs on the GUI thread. The slice may replace its callout
// database (and with it this object) while a capture waits: the capture then ends quietly.

#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace tavrin {

class CalloutActions;
class WibbeltStore;

class ClipboardCapture final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClipboardCapture)

public:
    using Clock = std::function<QDateTime()>;

    ClipboardCapture(WibbeltStore& store, CalloutActions& callouts, Clock clock);

    // The callout a capture of `text` makes: new id, captured now, from the clipboard.
    static Find newCallout(const QString& text, const QDateTime& now);
    // Stores (or brings back up) and enriches; ends when the work is done.
    QCoro::Task<> capture(QString clipboardText);

private:
    QCoro::Task<> captureNew(Find find);

    WibbeltStore& m_store;
    CalloutActions& m_callouts;
    Clock m_clock;
};

} // namespace tavrin

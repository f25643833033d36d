#pragma once

// The Inbox column: a field that captures a typed thought as a new callout, and below it the
// callouts that wait for a decision, the brand-new ones, the loose thoughts and the recently
// assigned ones (InboxRows); the field stands above the rows and scrolls with them. The field
// grows from one to four lines; Return captures, Shift+Return breaks the line. The typed words
// stay in the field until the callout is stored: a refused insert keeps them with a warning and
// selects nothing.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Store/StoreAspect.h"

class QLabel;
class QPushButton;

namespace tavrin {

class GrowingTextField;
class WibbeltStore;

class InboxList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InboxList)

public:
    explicit InboxList(WibbeltStore& store, QWidget* parent = nullptr);

    // Captures the field's words; blank words capture nothing.
    void send();
    void refresh();
    // After the store's answer on a capture: the field empties and the callout is selected,
    // or the words stay with a warning.
    void captureEnded(const QString& typed, const QString& route, bool stored);

    QStringList texts() const { return rows().texts(); }

private:
    void storeChanged(StoreAspects aspects);
    void draftChanged();
    // An empty text hides the status line.
    void showStatus(const QString& text);

    WibbeltStore& m_store;
    GrowingTextField* m_field;
    QPushButton* m_capture;
    QLabel* m_status;
};

} // namespace tavrin

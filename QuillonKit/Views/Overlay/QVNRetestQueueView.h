#pragma once

// The retest requests the service asks this tester to check in the new build: per request the
// acceptance steps with a thumb up or down each, and the answers "Works now" (all steps passed)
// and "Still broken". Every answer reloads the queue; the thumbs live as long as the view.
// GUI thread only.

#include "QuillonKit/Checklists/RetestItem.h"
#include "QuillonKit/Checklists/RetestVerdicts.h"

#include "QuillonKit/KitSource.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin::quillon {

class KitListPage;
class QuillonKit;
class RetestRowWidget;

class QVNRetestQueueView final : public QWidget {
    Q_OBJECT

public:
    explicit QVNRetestQueueView(KitSource kit, QWidget* parent = nullptr);

    const std::vector<RetestItem>& items() const { return m_items; }
    bool isLoaded() const { return m_loaded; }
    const std::optional<QString>& busyId() const { return m_busyId; }
    const RetestVerdicts& verdicts() const { return m_verdicts; }
    // The row widget of a request, for the views that look at one.
    RetestRowWidget* rowOf(const QString& requestId) const;

Q_SIGNALS:
    void loadFinished();
    void answerFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    KitSource m_kit;
    using Answer = std::function<QCoro::Task<>(std::shared_ptr<QuillonKit>)>;

    QCoro::Task<> load();
    QCoro::Task<> act(QString requestId, Answer answer);
    void rebuildRows();
    void showStates();

    KitListPage* m_page;
    std::vector<RetestItem> m_items;
    bool m_loaded = false;
    std::optional<QString> m_busyId;
    RetestVerdicts m_verdicts;
    std::vector<RetestRowWidget*> m_rows;
};

} // namespace tavrin::quillon

#pragma once

// What views read of the error bucket: its entries (first seen longest ago first), counts and
// pause, copied on refresh. Each property has its own signal, emitted only when the value
// changed; the entry list counts as changed only when it holds other entries or another order,
// not when an entry's count rose. Lives on the GUI thread.
//
// After the refresh that follows recorded errors, the newest entry is announced to the debug
// clients of the kit's debug server, when there are any.

#include "HarniskRunApp/ErrorBucket.h"
#include "HarniskRunApp/ErrorEntry.h"

#include <QObject>

#include <memory>
#include <vector>

namespace tavrin::runapp {

class ErrorObserver final : public QObject {
    Q_OBJECT

public:
    explicit ErrorObserver(std::shared_ptr<ErrorBucket> bucket, QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ErrorObserver)

    bool hasErrors() const { return m_hasErrors; }
    qint64 totalErrorCount() const { return m_totalErrorCount; }
    qsizetype uniqueErrorCount() const { return m_uniqueErrorCount; }
    const std::vector<ErrorEntry>& errors() const { return m_errors; }
    bool isPaused() const { return m_isPaused; }

    void refresh();
    // Empties the bucket (a pause stays), then refreshes.
    void clearErrors();
    // The bucket ignores new errors until resume().
    void pause();
    void resume();

    // Called once the bucket has recorded an error: one refresh (and announcement) follows on
    // the event loop, shared by every error recorded before it runs.
    void onErrorAdded();

Q_SIGNALS:
    void hasErrorsChanged();
    void totalErrorCountChanged();
    void uniqueErrorCountChanged();
    void errorsChanged();
    void pausedChanged();

private:
    void setPaused(bool paused);
    void announceNewest() const;

    const std::shared_ptr<ErrorBucket> m_bucket;
    bool m_hasErrors = false;
    qint64 m_totalErrorCount = 0;
    qsizetype m_uniqueErrorCount = 0;
    std::vector<ErrorEntry> m_errors;
    bool m_isPaused = false;
    bool m_refreshScheduled = false;
};

} // namespace tavrin::runapp

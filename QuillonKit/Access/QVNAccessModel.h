#pragma once

// Whether the tester interface may show, and under which handle: one object on the GUI thread
// that every reporting view observes, one per kit context (QVNKitContext). A refresh reads `generation` before it asks
// the service and publishes under it, so a result overtaken by hide() changes nothing.

#include "QuillonKit/Access/QVNAccess.h"
#include "QuillonKit/Access/QVNPhoneStatus.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tavrin::quillon {

class QVNAccessModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QVNAccessModel)

public:
    // GUI thread only.
    QVNAccessModel() = default;

    QVNAccess access() const { return m_access; }
    // Present only while access is ready.
    const std::optional<QString>& handle() const { return m_handle; }
    qint64 generation() const { return m_generation; }
    // The handle of `model`; none without one.
    static std::optional<QString> handleOf(const QVNAccessModel* model)
    {
        return model ? model->handle() : std::nullopt;
    }

    // Applies a refresh's status under the generation it read first; returns the access in force.
    QVNAccess publish(QVNPhoneStatus status, const std::optional<QString>& handle, qint64 generation);
    // Hidden, no handle, and a new generation.
    void hide();

Q_SIGNALS:
    void handleChanged();
    void accessChanged();

private:
    void assign(std::optional<QString> handle, QVNAccess access);

    QVNAccess m_access = QVNAccess::hidden;
    std::optional<QString> m_handle;
    qint64 m_generation = 0;
};

} // namespace tavrin::quillon

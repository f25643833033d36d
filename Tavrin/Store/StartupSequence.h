#pragma once

// The store's start-up as an ordered list of named steps. The store registers its own steps;
// each feature plugs its loads in before or after a named step where it is built, so that the
// order stays one readable list. A step that fails is logged and the next one runs: the
// application starts in every case.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tavrin {

class StartupSequence final {
public:
    using Step = std::function<QCoro::Task<>()>;

    void append(const QString& name, Step step);
    // Throws std::logic_error when `anchor` is not registered or `name` already is.
    void insertBefore(const QString& anchor, const QString& name, Step step);
    void insertAfter(const QString& anchor, const QString& name, Step step);

    QStringList names() const;
    // Each step in order, awaited one after the other; stops when `owner` is gone.
    QCoro::Task<> run(QPointer<QObject> owner) const;

private:
    struct Named {
        QString name;
        Step step;
    };

    std::vector<Named>::iterator position(const QString& anchor);
    void refuseDuplicate(const QString& name) const;

    std::vector<Named> m_steps;
};

} // namespace tavrin

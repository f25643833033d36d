#pragma once

// The small popup in which the user files one callout under an area of the PARA book or a
// project: a search field, the matching areas and up to twelve projects (AssignChoices); one
// click assigns and closes it.

#include <QFrame>
#include <QUuid>

#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace tavrin {

class WibbeltStore;

class AssignPicker final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssignPicker)

public:
    // `done` runs after a choice.
    AssignPicker(WibbeltStore& store, QUuid id, std::function<void()> done, QWidget* parent = nullptr);

    void setDone(std::function<void()> done) { m_done = std::move(done); }
    void setQuery(const QString& query);
    // The captions of the headings and choices, top to bottom, for tests.
    QStringList texts() const;

private:
    void redraw();
    void chosen(const std::function<void()>& assign);

    WibbeltStore& m_store;
    QUuid m_id;
    std::function<void()> m_done;
    QLineEdit* m_field;
    QVBoxLayout* m_choices;
};

} // namespace tavrin

#pragma once

// The small popup in which the user files one callout under an area of the PARA book or a
// project: a search field, the matching areas and up to twelve projects (AssignChoices); one
// click, or Return on the current line, assigns and closes it. The lines follow the search, the
// book and the projects in place.

#include "Tavrin/Callouts/AssignChoices.h"

#include <QFrame>
#include <QUuid>

#include <functional>

class QLineEdit;

namespace tavrin {

class ChoiceList;
class WibbeltStore;

class AssignPicker final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssignPicker)

public:
    // `done` runs after a choice.
    AssignPicker(WibbeltStore& store, QUuid id, std::function<void()> done, QWidget* parent = nullptr);

    void setDone(std::function<void()> done) { m_done = std::move(done); }
    void setQuery(const QString& query);
    // The captions of the headings and choices, top to bottom.
    QStringList texts() const;
    ChoiceList& list() const { return *m_choices; }

private:
    void redraw();
    void chosen(const QString& key);

    WibbeltStore& m_store;
    QUuid m_id;
    std::function<void()> m_done;
    QLineEdit* m_field;
    ChoiceList* m_choices;
    std::vector<AssignChoices::Line> m_lines;
};

} // namespace tavrin

#pragma once

// The project vocabulary page: every known project with its aliases and tags, searchable; the
// buttons that create the missing vocabulary, recreate all or redo one project; "Cancel" and
// the progress while a build runs. It follows the book and the build; the search survives
// every redraw. Each showing drops the entries of projects no longer known.

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace tavrin {

class CalloutStore;

class VocabularyPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VocabularyPage)

public:
    explicit VocabularyPage(CalloutStore& callouts, QWidget* parent = nullptr);

    QLineEdit& queryField() const { return *m_query; }
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* toolbar();
    QWidget* progressBlock();
    QWidget* rowsBlock();

    CalloutStore& m_callouts;
    QLineEdit* m_query;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_page;
};

} // namespace tavrin

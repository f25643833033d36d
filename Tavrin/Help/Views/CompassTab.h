#pragma once

// The compass: a question in the user's own words and the features that answer it; while no
// question is typed, the first four features not discovered yet. Follows the discoveries made
// anywhere in the application.

#include "PelorKit/PelorLibrary.h"
#include "Tavrin/Help/Views/FeatureRow.h"

#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace tavrin {

class PelorProgress;

class CompassTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompassTab)

public:
    CompassTab(const PelorLibrary& library, const PelorProgress& progress, const QString& query,
               FeatureRow::Navigate navigate, QWidget* parent = nullptr);

    QString query() const;

private:
    void refresh();

    const PelorLibrary& m_library;
    const PelorProgress& m_progress;
    FeatureRow::Navigate m_navigate;
    QLineEdit* m_field;
    QVBoxLayout* m_results;
};

} // namespace tavrin

#pragma once

// The next-step card of the report: the re-entry action the last analysis proposed, why, and
// how much effort it takes and how easy it is to get back in.

#include "Tavrin/Records/Report/ReEntryReport.h"

#include <QWidget>

namespace tavrin {

class NextStepPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NextStepPanel)
public:
    explicit NextStepPanel(const ReEntryReport& report, QWidget* parent = nullptr);
};

} // namespace tavrin

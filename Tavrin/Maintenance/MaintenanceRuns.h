#pragma once

// What one maintenance tick drives: the runs and the gates that hold the AI runs back. The
// store slice answers with the store's own runs; tests answer with counting doubles. The
// monthly and quarterly runs take the AI calls they may spend and hand back what is left.

#include "Tavrin/Config/MaintenanceConfig.h"

#include <QCoro/QCoroTask>

namespace tavrin {

class MaintenanceRuns {
public:
    virtual ~MaintenanceRuns() = default;

    // The live maintenance record.
    virtual MaintenanceConfig maintenance() const = 0;
    virtual bool systemUnderLoad() const = 0;
    virtual bool claudeLimitTight() const = 0;
    virtual bool claudeQuotaToSpare() const = 0;

    virtual QCoro::Task<> runDaily() = 0;
    // A few batches of the project vocabulary at every dispatch.
    virtual QCoro::Task<> buildVocabulary() = 0;
    virtual void runWeekly() = 0;
    virtual QCoro::Task<qint64> runMonthly(qint64 budget) = 0;
    virtual QCoro::Task<qint64> runQuarterly(qint64 budget) = 0;
};

} // namespace tavrin

#pragma once

// What other features ask of the analyses: one kind started on one project, or the deep
// analysis of a batch. Each starter refuses a project its kind already works on. A feature that
// asks finds the requests behind the analyses' door (AnalysisDoor) and never reaches their slice.

#include <QUuid>
#include <QtGlobal>

namespace tavrin {

class AnalysisRequests {
public:
    virtual void deepAnalyze(QUuid projectId, bool force) = 0;
    // The selected projects; none while nothing is selected.
    virtual void deepAnalyzeSelected(bool force) = 0;
    // The projects whose gem score reaches `minGem`.
    virtual void deepAnalyzeAboveThreshold(qint64 minGem, bool force) = 0;
    virtual void analyzePotential(QUuid projectId) = 0;
    virtual void analyzeImplementation(QUuid projectId) = 0;
    virtual void validateDemand(QUuid projectId) = 0;
    virtual void analyzeMarketing(QUuid projectId) = 0;
    virtual void runSetupCheck(QUuid projectId) = 0;
    // The full chain of five, one after the other.
    virtual void runFullAnalysis(QUuid projectId) = 0;

protected:
    AnalysisRequests() = default;
    ~AnalysisRequests() = default;
    AnalysisRequests(const AnalysisRequests&) = default;
    AnalysisRequests& operator=(const AnalysisRequests&) = default;
};

} // namespace tavrin

#pragma once

// The face of the help: a segmented bar over three tabs, the compass, the chart and the
// logbook, each in its own scroll area. Switching tabs keeps the typed question and the picked
// chip; what leaves the help (opening a feature's place) goes through `navigate`.

#include "PelorKit/PelorHelpTab.h"
#include "PelorKit/PelorLibrary.h"
#include "Tavrin/Help/Views/FeatureRow.h"

#include <QWidget>

class QButtonGroup;
class QStackedWidget;

namespace tavrin {

class CompassTab;
class ChartTab;
class PelorProgress;

class PelorHelpView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PelorHelpView)

public:
    PelorHelpView(const PelorLibrary& library, PelorProgress& progress, PelorHelpTab tab, const QString& query,
                  FeatureRow::Navigate navigate, QWidget* parent = nullptr);

    PelorHelpTab tab() const { return m_tab; }
    void setTab(PelorHelpTab tab);
    CompassTab& compass() const { return *m_compass; }
    ChartTab& chart() const { return *m_chart; }

private:
    PelorHelpTab m_tab;
    QButtonGroup* m_bar;
    QStackedWidget* m_pages;
    CompassTab* m_compass;
    ChartTab* m_chart;
};

} // namespace tavrin

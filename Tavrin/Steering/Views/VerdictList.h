#pragma once

// The main window's steering lists: Continuing, Parked, Stopped, Undecided (one list view for
// the four verdict lists) and All Projects. Each shows project rows under section headings;
// due parks and undecided rows carry quick decision buttons, and after a quick decision on the
// Undecided list the selection moves on to the neighbouring project.

#include "Tavrin/DesignKit/RowMark.h"
#include "Tavrin/Steering/SteeringItem.h"
#include "Tavrin/Store/MainList.h"
#include "Tavrin/Store/StoreAspect.h"

#include <QScrollArea>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrin {

class SteeringStore;

class VerdictList final : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VerdictList)

public:
    VerdictList(SteeringStore& steering, MainList list, QWidget* parent = nullptr);

    // The texts drawn, top to bottom (headings, titles, subtitles, empty lines), for tests.
    QStringList texts() const { return m_texts; }
    // The row that preselection picks, as upper-case UUID text.
    std::optional<QString> firstRow() const { return m_firstRow; }
    void refresh();

private:
    void storeChanged(StoreAspects aspects);
    void heading(const QString& text);
    void emptyLine(const QString& text, const QString& icon);
    void row(const SteeringItem& item, const RowMark& mark, const QString& subtitle, bool quickButtons);
    void continuing(const std::vector<SteeringItem>& rows);
    void parked(const std::vector<SteeringItem>& rows);
    void stopped(const std::vector<SteeringItem>& rows);
    void undecided(const std::vector<SteeringItem>& rows);
    void allProjects();
    void quickChoice(const SteeringItem& item, PortfolioDecision::Verdict verdict,
                     const std::optional<QString>& mergeInto);

    SteeringStore& m_steering;
    MainList m_list;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    std::vector<SteeringItem> m_shown;
    std::optional<QString> m_firstRow;
    QStringList m_texts;
    QString m_shownSearch;
    qint64 m_shownLimit = 0;
};

} // namespace tavrin

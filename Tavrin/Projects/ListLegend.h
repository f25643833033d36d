#pragma once

// The fixed content of the project list's legend: its header, three sections of symbol and
// text rows, and the footnote.

#include <QString>

#include <utility>
#include <vector>

namespace tavrin::ListLegend {

struct Section {
    QString title;
    std::vector<std::pair<QString, QString>> rows; // symbol, text
};

QString headerTitle();
QString headerSymbol();
QString headerText();
const std::vector<Section>& sections();
QString footnote();

} // namespace tavrin::ListLegend

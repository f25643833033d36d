#pragma once

// For the views' tests: a click on the line with `key` of a kit list, where the list draws it
// (through the filter it shows its rows through, if any), as a user clicks it. False when the
// list does not show that line.

#include "Tavrin/DesignKit/RowListView.h"

#include <QAbstractProxyModel>
#include <QtTest>

namespace tavrin::test {

inline QModelIndex shownRow(const RowListView& list, const QString& key)
{
    const QModelIndex row = list.rows().indexOfKey(key);
    if (const auto* filter = qobject_cast<const QAbstractProxyModel*>(list.model()))
        return filter->mapFromSource(row);
    return row;
}

inline bool clickRow(RowListView& list, const QString& key)
{
    const QModelIndex index = shownRow(list, key);
    const QRect place = list.visualRect(index);
    if (!index.isValid() || !list.viewport()->rect().intersects(place))
        return false;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place.center());
    return true;
}

} // namespace tavrin::test

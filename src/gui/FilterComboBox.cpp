#include "FilterComboBox.h"

#include "input/FileFilterList.h"

FilterComboBox::FilterComboBox(QWidget *parent) : QComboBox(parent) {}

void FilterComboBox::setFilter(const QString &filter)
{
    const bool refill = count() > 0;
    const int chosen = currentIndex();
    const FileFilterList choices(filter);
    m_filter = filter;
    clear();
    for (int i = 0; i < choices.count(); ++i)
        addItem(choices.caption(i));
    // A first fill chooses the first item, as a new list does.
    if (refill)
        setCurrentIndex(chosen < count() ? chosen : -1);
}

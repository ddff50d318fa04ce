#pragma once

#include "common/HeaderCaptions.h"

#include <QAbstractTableModel>

// A flat table of the workbench whose column captions the translator replaces (HeaderCaptions):
// the columns are the captions it was made with.
class CaptionedTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    CaptionedTableModel(QStringList captions, QObject *parent)
        : QAbstractTableModel(parent), m_captions(std::move(captions))
    {
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_captions.count();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return m_captions.headerData(section, orientation, role);
    }
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override
    {
        if (!m_captions.setHeaderData(section, orientation, value, role))
            return false;
        Q_EMIT headerDataChanged(orientation, section, section);
        return true;
    }

private:
    HeaderCaptions m_captions;
};

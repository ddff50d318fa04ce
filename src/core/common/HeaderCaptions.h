#pragma once

#include <QStringList>
#include <QVariant>

// The column captions of a list model, which the translator may replace through
// setHeaderData(Horizontal). The captions the model was made with stay readable under
// UntranslatedRole, so that a caption is translated anew from them in every language.
class HeaderCaptions {
public:
    static constexpr int UntranslatedRole = Qt::UserRole;

    explicit HeaderCaptions(QStringList captions)
        : m_untranslated(captions), m_captions(std::move(captions))
    {
    }

    int count() const { return static_cast<int>(m_captions.size()); }

    // The caption for a horizontal display request, the first caption for UntranslatedRole; an
    // invalid value for any other request.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const
    {
        if (!accepts(section, orientation))
            return {};
        if (role == UntranslatedRole)
            return m_untranslated[section];
        if (role != Qt::DisplayRole)
            return {};
        return m_captions[section];
    }

    // Replaces a horizontal caption (display or edit role). False for any other request.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
    {
        if (!accepts(section, orientation) || (role != Qt::EditRole && role != Qt::DisplayRole))
            return false;
        m_captions[section] = value.toString();
        return true;
    }

private:
    bool accepts(int section, Qt::Orientation orientation) const
    {
        return orientation == Qt::Horizontal && section >= 0 && section < count();
    }

    QStringList m_untranslated;
    QStringList m_captions;
};

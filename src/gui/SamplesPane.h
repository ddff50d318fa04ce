#pragma once

#include "LatestTask.h"
#include "mail/LoadedMessage.h"
#include "resellers/ResellerData.h"
#include "samples/SampleCheck.h"
#include "WindowContext.h"

#include <functional>
#include <memory>
#include <QHash>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class SampleListModel;

// The samples that guard the template being edited (TemplateSamples): "Keep as sample" keeps the
// chosen message with the cells the template gives it now; after each edit every sample is
// checked again on a worker thread against the template as it stands, and shown as passing or
// failing, the fields that differ under the list.
class SamplesPane : public QWidget {
    Q_OBJECT

public:
    // The template as it is being edited.
    using Lines = std::function<QStringList()>;

    // `resellers` outlives the pane.
    SamplesPane(const WindowContext &context, const ResellerData &resellers, Lines lines,
                QWidget *parent = nullptr);
    ~SamplesPane() override;

    // The template's samples, read and checked.
    void setTemplate(const QString &path);
    // The message that "Keep as sample" keeps, with what the user calls it; none: nothing to keep.
    void setMessage(std::shared_ptr<const LoadedMessage> message, const QString &name);
    // The template changed: the samples are checked again a moment later.
    void templateChanged();
    // Whether a check of the latest template is still to come.
    bool checking() const { return m_checks.busy(); }
    void retranslate();
    SampleListModel &model() const { return *m_model; }

public Q_SLOTS:
    void KeepSampleBtnClick();
    void RemoveSampleBtnClick();

private:
    struct Checked {
        QList<SampleCheck> checks;
        // The copies read for this check, by the path the sample names them with.
        QHash<QString, LoadedMessage> read;
    };

    void reload(const QString &select = {});
    std::optional<LatestTask<Checked>::Job> checkJob() const;
    void showChecks(Checked checked);
    void showDetails();
    void updateCommands();

    WindowContext m_context;
    const ResellerData &m_resellers;
    Lines m_lines;
    QString m_path;
    std::shared_ptr<const LoadedMessage> m_message;
    QString m_messageName;
    SampleListModel *m_model;
    QTableView *m_view;
    QLabel *m_details;
    QPushButton *m_keep;
    QPushButton *m_remove;
    // The copies of the samples' messages read so far, so that a check reads each once.
    QHash<QString, std::shared_ptr<const LoadedMessage>> m_copies;
    LatestTask<Checked> m_checks;
};

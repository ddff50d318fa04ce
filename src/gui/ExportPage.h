#pragma once

#include "export/ExportWriterRegistry.h"
#include "export/orders/RecordCounts.h"
#include "WindowContext.h"

#include <optional>
#include <QWidget>

class DirectoryEdit;
class PostgresConnectionBox;
class ResellerData;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class ResultGrid;

// Page "4 - EXPORT": output folder, format (a CSV file optionally "for Excel", an orders database
// storing each message once or not) and file name, and
// the Export button, which writes the result grid (read-only here) in the chosen format. After an
// export into the orders database, LabelRecords tells how many records were added and how many
// were already there.
// The format "(PGSQL)" exports into the orders database on a PostgreSQL server: its connection
// takes the place of the folder and file name.
class ExportPage : public QWidget {
    Q_OBJECT

public:
    // `resellers`: the reseller tables, whose product codes make the orders database keys; read
    // at each export, since the program loads them once the window shows.
    ExportPage(const WindowContext &context, const ResultGrid &grid, const ResellerData &resellers,
               QWidget *parent = nullptr);

    // Fills the controls from the settings (first show of the main window): the folder, the
    // format matching Extension (without regard to case; the first item when none matches), the
    // "for Excel" choice, the name history and the file name.
    void restoreFromSettings();
    // The name history as stored text (close of the main window).
    QString fileNameHistory() const;
    // After a change of the interface language: the format names and the record counts.
    void retranslate();

    // The extension of a format item: the letters between "(" and the first ")", lower-cased.
    static QString extensionOfItem(const QString &itemText);

Q_SIGNALS:
    // The grid was empty: the user is to be taken to page "3 - PARSING".
    void parsingPageRequested();

public Q_SLOTS:
    void ExportBtnClick();
    void ComboBox1Change();
    void CheckBoxExcelClick();
    void CheckStoreMessageOnceClick();
    void DirectoryEdit1Change();
    void ComboBoxFileNameChange();

private:
    // Adds ReportFileName to the name history unless the history holds it in any letter case.
    void rememberFileName();
    // The page's commands are disabled while any long operation runs.
    void setCommandsEnabled(bool enabled);
    // Shows the connection or the folder and file name, as the format needs.
    void showTargetOfFormat();
    // "for Excel" is enabled with the other commands while the format is CSV; "Store each
    // message once" while it is an orders database.
    void updateFormatBoxes();
    // How an export into an orders database treats messages, by the settings.
    OrdersExportOptions ordersOptions() const;

    WindowContext m_context;
    const ResultGrid &m_grid;
    const ResellerData &m_resellers;
    QWidget *m_fileTarget; // the folder and the file name
    PostgresConnectionBox *m_postgres;
    DirectoryEdit *m_directoryEdit;
    QComboBox *m_formatBox;
    QCheckBox *m_excelBox;
    QCheckBox *m_storeMessageOnceBox;
    QComboBox *m_fileNameBox;
    QPushButton *m_exportBtn;
    QLabel *m_labelRecords;
    std::optional<RecordCounts> m_recordCounts; // of the last export, while LabelRecords shows them
};

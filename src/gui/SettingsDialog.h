#pragma once

#include <QDialog>

class QCheckBox;
struct AppSettings;

// The settings dialog: the question after an export, the two optional header columns of the
// result grid and how mail with only HTML text is read. It only moves the four values between
// its check boxes and the settings record; OK takes them over, Cancel, Esc and the close box
// change nothing.
class SettingsDialog : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("LanguageKey", "FormSettings")

public:
    SettingsDialog(AppSettings &settings, QWidget *owner);

public Q_SLOTS:
    void BtnOkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadFromSettings();

    AppSettings &m_settings;
    QCheckBox *m_confCompleted;
    QCheckBox *m_columnFrom;
    QCheckBox *m_columnDate;
    QCheckBox *m_htmlAsText;
};

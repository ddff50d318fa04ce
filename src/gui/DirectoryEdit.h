#pragma once

#include <QWidget>

class Prompter;
class QLineEdit;
class QToolButton;

// A folder field with a browse button that opens the system's folder dialog (through the
// prompt interface). `text` is the folder text; textChanged fires on every change, typed or
// browsed.
class DirectoryEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(QString dialogText READ dialogText WRITE setDialogText)

public:
    explicit DirectoryEdit(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    // The title of the folder dialog.
    QString dialogText() const { return m_dialogText; }
    void setDialogText(const QString &text) { m_dialogText = text; }

    // The browse button does nothing until a prompt interface is set.
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *browseButton() const { return m_button; }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    void browse();

    QLineEdit *m_edit;
    QToolButton *m_button;
    QString m_dialogText;
    Prompter *m_prompter = nullptr;
};

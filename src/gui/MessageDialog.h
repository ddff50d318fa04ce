#pragma once

#include <QDialog>

class QLabel;
class MessageTranslator;

// The program's own Yes/No message window. The creator sets the caption to "Confirm" or
// "Information" and the text of `Label`; when shown, the caption is translated and the matching
// icon appears (any other caption is left alone, without icon). Yes accepts, No rejects.
//
// No command shows it yet; the language-file generator writes its texts.
class MessageDialog : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("LanguageKey", "FormMyMessageDlg")

public:
    MessageDialog(const MessageTranslator &translator, QWidget *owner);

    QLabel *messageLabel() const { return m_label; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void translateCaptionAndShowIcon();

    const MessageTranslator &m_translator;
    QLabel *m_images[4];
    QLabel *m_label;
};

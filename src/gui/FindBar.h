#pragma once

#include <QPointer>
#include <QWidget>

class MessageTranslator;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The find strip under the texts of a window: the text to look for, "Next" and "Previous" (F3
// and Shift+F3 in the window), without regard to letter case, wrapping round at the ends. Hidden
// until start() shows it.
class FindBar : public QWidget {
    Q_OBJECT

public:
    // `translator` outlives the strip.
    explicit FindBar(const MessageTranslator &translator, QWidget *parent = nullptr);

    // The text that Next and Previous search.
    void setTarget(QPlainTextEdit *target) { m_target = target; }
    QPlainTextEdit *target() const { return m_target; }
    // Shows the strip with the keyboard in its field, which holds the target's selection when
    // that is part of one line, all of it selected.
    void start();
    // Selects the next (or the previous) occurrence after the target's cursor, going round at the
    // end. Returns whether there was one; an empty text finds nothing.
    bool find(bool backward = false);
    // Whether the keyboard is in the strip.
    bool hasFocusInside() const;

private:
    void showFound(bool found);

    const MessageTranslator &m_translator;
    QLineEdit *m_edit;
    QLabel *m_notFound;
    QPointer<QPlainTextEdit> m_target;
};

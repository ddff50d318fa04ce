#pragma once

#include <QDialog>

// The About box: product name, version and the maker's web page and support mailbox as links.
// It has no close box, and Esc does not close it: OK (or Enter) does.
class AboutDialog : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("LanguageKey", "FormAbout")

public:
    // `language` selects the variant of the web page that the home page link opens.
    AboutDialog(const QString &versionText, const QString &language, QWidget *owner);

public Q_SLOTS:
    void Label7Click();
    void Label9Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_language;
};

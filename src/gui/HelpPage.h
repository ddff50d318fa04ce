#pragma once

#include "WindowContext.h"

#include <QWidget>

// The help page, reached only through the "Help" button: the maker's web page, the support
// mailbox and the About box.
class HelpPage : public QWidget {
    Q_OBJECT

public:
    HelpPage(const WindowContext &context, QWidget *parent = nullptr);

public Q_SLOTS:
    void ButtonWebClick();
    void ButtonEMailClick();
    void ButtonAboutClick();

private:
    WindowContext m_context;
};

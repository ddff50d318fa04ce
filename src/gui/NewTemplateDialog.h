#pragma once

#include "templates/ShippedTemplates.h"

#include <optional>
#include <QDialog>

class MessageTranslator;
class QListWidget;
class TemplateEditor;

// "New ...": what a new template starts from, an empty text or one of the sample templates that
// ship with the program, each shown as the template list's colours show it before it is chosen.
class NewTemplateDialog : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("LanguageKey", "FormNewTemplate")

public:
    NewTemplateDialog(const QList<ShippedTemplates::Template> &samples,
                      const MessageTranslator &translator, QWidget *owner);

    // The sample template chosen; nothing for an empty template.
    std::optional<ShippedTemplates::Template> chosen() const;

private:
    void showChoice(int row);

    QList<ShippedTemplates::Template> m_samples;
    QListWidget *m_list;
    TemplateEditor *m_preview;
};

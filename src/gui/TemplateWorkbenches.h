#pragma once

#include "TemplateWorkbench.h"
#include "WindowContext.h"

#include <QList>
#include <QPointer>

// The open template workbenches of the main window, one per template file: opening a file that
// has one brings it to the front. They are windows of their own, not children of the main window
// (whose texts the translator and the language-file generator walk), so the main window closes
// them, asking about unsaved changes, before it closes itself.
class TemplateWorkbenches {
public:
    TemplateWorkbenches(const WindowContext &context, const TemplateWorkbench::Sources &sources);
    // Windows still open are closed without asking; work they left on worker threads is waited
    // for.
    ~TemplateWorkbenches();
    TemplateWorkbenches(const TemplateWorkbenches &) = delete;
    TemplateWorkbenches &operator=(const TemplateWorkbenches &) = delete;

    // Shows the workbench of the template at `path`, opened in the current language; nothing
    // (after showing why) when the file cannot be read.
    TemplateWorkbench *open(const QString &path);
    // The open workbench of `path`, if any.
    TemplateWorkbench *find(const QString &path) const;
    // Closes every workbench, each asking about its unsaved changes; false when one stays open.
    bool closeAll();
    // After a change of the interface language.
    void retranslate();
    // A workbench for the language-file generator: with its design texts, shown nowhere.
    std::unique_ptr<TemplateWorkbench> forGenerator() const;

private:
    QList<TemplateWorkbench *> windows() const;

    WindowContext m_context;
    TemplateWorkbench::Sources m_sources;
    QList<QPointer<TemplateWorkbench>> m_windows;
};

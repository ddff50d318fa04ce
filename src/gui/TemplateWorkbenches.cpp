#include "TemplateWorkbenches.h"

#include "common/Prompter.h"
#include "lang/LanguageChanger.h"
#include "ModalDialog.h"

#include <QFileInfo>
#include <QThreadPool>

namespace {
// One window per file, however its path is written.
QString fileKey(const QString &path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}
} // namespace

TemplateWorkbenches::TemplateWorkbenches(const WindowContext &context,
                                         const TemplateWorkbench::Sources &sources)
    : m_context(context), m_sources(sources)
{
}

TemplateWorkbenches::~TemplateWorkbenches()
{
    qDeleteAll(windows());
    // The work the windows left on worker threads reads the main window's translator.
    QThreadPool::globalInstance()->waitForDone();
}

QList<TemplateWorkbench *> TemplateWorkbenches::windows() const
{
    QList<TemplateWorkbench *> result;
    for (const QPointer<TemplateWorkbench> &window : m_windows) {
        if (window)
            result << window.data();
    }
    return result;
}

TemplateWorkbench *TemplateWorkbenches::find(const QString &path) const
{
    const QString key = fileKey(path);
    for (TemplateWorkbench *window : windows()) {
        if (fileKey(window->templatePath()) == key)
            return window;
    }
    return nullptr;
}

TemplateWorkbench *TemplateWorkbenches::open(const QString &path)
{
    if (TemplateWorkbench *open = find(path)) {
        open->showNormal();
        open->raise();
        open->activateWindow();
        return open;
    }
    auto window = std::make_unique<TemplateWorkbench>(m_context, m_sources);
    ModalDialog::translate(*window, m_context);
    window->retranslate();
    if (!window->openTemplate(path))
        return nullptr;
    m_windows.removeAll(nullptr);
    m_windows << window.get();
    window->show();
    window->activateWindow();
    return window.release();
}

bool TemplateWorkbenches::closeAll()
{
    for (TemplateWorkbench *window : windows()) {
        if (!window->close())
            return false;
    }
    return true;
}

void TemplateWorkbenches::retranslate()
{
    for (TemplateWorkbench *window : windows()) {
        const QString error = m_context.translator.windows().translateWindow(window);
        if (!error.isEmpty())
            m_context.prompter.showError(error);
        window->retranslate();
    }
}

std::unique_ptr<TemplateWorkbench> TemplateWorkbenches::forGenerator() const
{
    return std::make_unique<TemplateWorkbench>(m_context, m_sources);
}

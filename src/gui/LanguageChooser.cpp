#include "LanguageChooser.h"

#include "lang/LanguageCatalog.h"

#include <QComboBox>
#include <QIcon>
#include <QSignalBlocker>

// The pictures live in this static library; the program must register them itself. (Outside any
// namespace, as the registration function is a global one.)
static void registerFlagPictures()
{
    Q_INIT_RESOURCE(flags);
}

namespace LanguageChooser {

namespace {
QIcon flag(int picture)
{
    if (picture < 0)
        return {};
    return QIcon(QStringLiteral(":/flags/flag%1.png").arg(picture, 2, 10, QLatin1Char('0')));
}
} // namespace

void fill(QComboBox &chooser, const LanguageCatalog &catalog)
{
    registerFlagPictures();
    const QSignalBlocker blocker(&chooser);
    chooser.clear();
    for (const LanguageCatalog::Language &language : catalog.languages())
        chooser.addItem(flag(LanguageCatalog::flagIndex(language.name)), language.name,
                        language.path);
    chooser.setCurrentIndex(-1);
}

} // namespace LanguageChooser

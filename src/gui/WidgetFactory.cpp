#include "WidgetFactory.h"

#include "RoomyButton.h"

#include <QLabel>
#include <QPushButton>

namespace WidgetFactory {

QPushButton *button(const char *objectName, const QString &text, QWidget *parent)
{
    auto *result = new QPushButton(text, parent);
    result->setObjectName(QString::fromLatin1(objectName));
    return result;
}

QPushButton *roomyButton(const char *objectName, const QString &text, QWidget *parent)
{
    QPushButton *result = new RoomyButton(text, parent);
    result->setObjectName(QString::fromLatin1(objectName));
    return result;
}

QLabel *label(const char *objectName, const QString &text, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(objectName));
    return result;
}

void setWindowFont(QWidget *window)
{
    QFont font(QStringLiteral("Arial"));
    // A size in pixels, unlike one in points, does not depend on the screen's logical DPI.
    font.setPixelSize(14);
    window->setFont(font);
}

void setBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

} // namespace WidgetFactory

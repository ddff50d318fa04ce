#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Controls made with their object name and designed caption in one call.
namespace WidgetFactory {

QPushButton *button(const char *objectName, const QString &text, QWidget *parent);
// A button of a column of commands, sized with room around its caption (RoomyButton).
QPushButton *roomyButton(const char *objectName, const QString &text, QWidget *parent);
QLabel *label(const char *objectName, const QString &text, QWidget *parent);
// Makes the widget's font bold, keeping its family and size.
void setBold(QWidget *widget);
// The font of the program's windows: Arial, 14 pixels.
void setWindowFont(QWidget *window);

} // namespace WidgetFactory

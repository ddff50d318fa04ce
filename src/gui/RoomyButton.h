#pragma once

#include <QPushButton>

// A push button whose size wants room for its text: about one character on each side beyond what
// the style leaves (a few pixels), so that a caption as long as the button, in any language,
// never looks cut off. The size follows the caption as a language change rewrites it.
class RoomyButton : public QPushButton {
    Q_OBJECT

public:
    RoomyButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize withRoom(QSize size) const;
};

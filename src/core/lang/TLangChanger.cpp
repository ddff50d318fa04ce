/*
 * Hands every message text back unchanged, as its own translation.
 */
#include "TLangChanger.h"

TLangChanger::TLangChanger(QObject *parent) : QObject(parent) {}

QString TLangChanger::TranslateMessage(const QString &text) const
{
    return text;
}

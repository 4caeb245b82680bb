#include "app/app_setup.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QQuickStyle>

namespace tavrik {

void configureApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Tavrik"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
}

} // namespace tavrik

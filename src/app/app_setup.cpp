/*
 * Sets the app's name, locale, Material style and icon font, loads the QML frame, and runs both in
 * order, with the text services started between them.
 */
#include "app/app_setup.h"

#include "services/text_processing_service.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

namespace tavrik {

void configureApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Tavrik"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
}

bool loadApplicationFrame(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Tavrik/app/TavrikApp.qml")));
    // Loading counts as successful only if the frame produced a root object.
    return !engine.rootObjects().isEmpty();
}

bool startApplication(QQmlApplicationEngine &engine)
{
    // The settings run first, because the style must be chosen before any QML loads.
    configureApplication();
    TextProcessingService::_instance().startServices();
    return loadApplicationFrame(engine);
}

} // namespace tavrik

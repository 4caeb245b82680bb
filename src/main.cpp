/*
 * Starts the widget application through the shared start-up and exits with 1 when the frame fails.
 */
#include "app/app_setup.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TavrikPlugin)

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    if (!tavrik::startApplication(engine))
        return 1;
    return app.exec();
}

#include "app/app_setup.h"
#include "services/text_processing_service.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TavrikPlugin)

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tavrik::configureApplication();

    TextProcessingService::_instance().startServices();

    QQmlApplicationEngine engine;
    if (!tavrik::loadApplicationFrame(engine))
        return 1;
    return app.exec();
}

#include "services/text_processing_service.h"

#include <QDebug>

TextProcessingService &TextProcessingService::_instance()
{
    static auto *instance = new TextProcessingService; // never destroyed
    return *instance;
}

QCoro::Task<bool> TextProcessingService::startServices()
{
    qInfo("Text processing service started");
    co_return true;
}

QCoro::Task<bool> TextProcessingService::stopServices()
{
    qInfo("Text processing service stopped");
    co_return true;
}

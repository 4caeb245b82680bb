#pragma once

#include <QCoro/QCoroTask>

// Announces the app's text services on the debug console. Stateless; one
// instance for the whole process, never destroyed.
class TextProcessingService
{
public:
    static TextProcessingService &_instance();

    // Both write their line before they first return and complete with true.
    QCoro::Task<bool> startServices();
    QCoro::Task<bool> stopServices();

private:
    TextProcessingService() = default;
};

#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The platform's light/dark setting, followed while the app runs. Light when
// the platform does not tell.
class PlatformAppearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)

public:
    static PlatformAppearance *instance();
    static PlatformAppearance *create(QQmlEngine *, QJSEngine *);

    bool isDark() const { return m_dark; }
    // Where the platform backend reports, and where tests set the platform.
    void setDark(bool dark);

signals:
    void darkChanged();

private:
    PlatformAppearance();
    bool m_dark = false;
};

// Reads the setting once and subscribes to its changes; one per system.
void startAppearanceBackend(PlatformAppearance *appearance);

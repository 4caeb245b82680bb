// Linux: the desktop portal's org.freedesktop.appearance color-scheme
// (0 no preference, 1 prefer dark, 2 prefer light).
#include "platform/appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Read() wraps the value in one more variant than the signal does.
QVariant unwrap(QVariant v)
{
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

class PortalListener : public QObject
{
    Q_OBJECT
public:
    explicit PortalListener(PlatformAppearance *appearance)
        : QObject(appearance), m_appearance(appearance)
    {
    }

public slots:
    void settingChanged(const QString &ns, const QString &key, const QDBusVariant &value)
    {
        if (ns == kNamespace && key == kKey)
            m_appearance->setDark(unwrap(value.variant()).toUInt() == 1);
    }

private:
    PlatformAppearance *m_appearance;
};

} // namespace

void startAppearanceBackend(PlatformAppearance *appearance)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;

    // Asked once at start, synchronously but briefly: the main screen takes
    // its theme from the answer when it is first shown.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << kNamespace << kKey;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        appearance->setDark(unwrap(reply.arguments().constFirst()).toUInt() == 1);

    auto *listener = new PortalListener(appearance);
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), listener,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
}

#include "appearance_portal.moc"

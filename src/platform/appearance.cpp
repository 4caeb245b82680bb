#include "platform/appearance.h"

#include <QJSEngine>
#include <QQmlEngine>

#ifdef Q_OS_WIN
#include "platform/windows/appearance_windows.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <windows.h>
#endif

PlatformAppearance *PlatformAppearance::instance()
{
    static auto *appearance = [] {
        auto *a = new PlatformAppearance;
        startAppearanceBackend(a);
        return a;
    }();
    return appearance;
}

PlatformAppearance *PlatformAppearance::create(QQmlEngine *, QJSEngine *)
{
    auto *a = instance();
    QJSEngine::setObjectOwnership(a, QJSEngine::CppOwnership);
    return a;
}

PlatformAppearance::PlatformAppearance() = default;

void PlatformAppearance::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit darkChanged();
}

#ifdef Q_OS_WIN
namespace {

// Windows broadcasts WM_SETTINGCHANGE "ImmersiveColorSet" when the
// apps' light/dark setting changes.
class ThemeChangeFilter : public QAbstractNativeEventFilter
{
public:
    explicit ThemeChangeFilter(PlatformAppearance *appearance) : m_appearance(appearance) { }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_SETTINGCHANGE && msg->lParam
            && lstrcmpW(reinterpret_cast<LPCWSTR>(msg->lParam), L"ImmersiveColorSet") == 0)
            m_appearance->setDark(tavrik::win::appsUseDarkTheme());
        return false;
    }

private:
    PlatformAppearance *m_appearance;
};

} // namespace

void startAppearanceBackend(PlatformAppearance *appearance)
{
    appearance->setDark(tavrik::win::appsUseDarkTheme());
    QCoreApplication::instance()->installNativeEventFilter(new ThemeChangeFilter(appearance));
}
#endif

#pragma once

// Loads the real main screen into an offscreen window, as the app does.
// Each test TU that includes this must also have Q_IMPORT_QML_PLUGIN(TavrikPlugin).

#include "app/app_setup.h"
#include "pages/home_page.h"
#include "platform/appearance.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

class HomeFixture
{
public:
    explicit HomeFixture(bool platformDark = false)
    {
        PlatformAppearance::instance()->setDark(platformDark);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tavrik\n"
                          "ApplicationWindow { width: 1000; height: 760; visible: true\n"
                          "  HomePage { objectName: \"homePage\"; anchors.fill: parent } }",
                          QUrl(QStringLiteral("qrc:/fixture.qml")));
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window)
            qFatal("could not load the main screen: %s", qPrintable(component.errorString()));
        state = m_window->findChild<HomePageState *>();
        if (!state)
            qFatal("the main screen has no state object");
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QQuickWindow *window() const { return m_window.get(); }

    template<typename T = QQuickItem>
    T *find(const char *objectName) const
    {
        return m_window->findChild<T *>(QLatin1String(objectName));
    }

    // Gives the editor the keyboard focus, as a click into it would.
    void focusEditor() const
    {
        auto *editor = find("editor");
        editor->forceActiveFocus();
    }

    // Closes the screen the way the app does at exit.
    void close() { m_window.reset(); }

    HomePageState *state = nullptr;

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

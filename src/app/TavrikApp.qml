import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrik

// The application frame: one window, one screen. The frame follows the
// platform's brightness; the main screen keeps its own theme flag.
ApplicationWindow {
    id: frame
    title: "Tavrik"
    width: 1000
    height: 760
    minimumWidth: 480
    minimumHeight: 420
    visible: true

    Material.theme: PlatformAppearance.dark ? Material.Dark : Material.Light
    Material.primary: Material.Blue
    Material.accent: Material.Blue

    // Material 2 in Qt 6.4 has no animated theme switch; the frame's own
    // background at least fades over 200 ms.
    background: Rectangle {
        color: frame.Material.backgroundColor
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    }

    HomePage {
        anchors.fill: parent
    }
}

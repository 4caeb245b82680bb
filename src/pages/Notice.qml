import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A short message at the bottom of the screen for one second.
Popup {
    id: notice
    objectName: "notice"
    property alias text: label.text

    x: (parent.width - width) / 2
    y: parent.height - height - 24
    closePolicy: Popup.NoAutoClose
    padding: 0
    topPadding: 14
    bottomPadding: 14
    leftPadding: 24
    rightPadding: 24
    Material.elevation: 6

    background: Rectangle {
        radius: 4
        color: notice.Material.theme === Material.Dark ? "#e0e0e0" : "#323232"
    }

    Label {
        id: label
        color: notice.Material.theme === Material.Dark ? "#212121" : "#ffffff"
        font.pixelSize: 14
    }

    Timer {
        id: timer
        interval: 1000
        onTriggered: notice.close()
    }

    function show(message) {
        label.text = message
        open()
        timer.restart()
    }
}

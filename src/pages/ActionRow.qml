import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// Start Typing and Stop, side by side at equal widths; both follow isTyping alone.
Item {
    id: row
    required property var home
    readonly property color green: Material.color(Material.Green)
    readonly property color red: Material.color(Material.Red)

    implicitHeight: Math.max(startButton.implicitHeight, stopButton.implicitHeight)

    component FilledButton: Button {
        id: button
        property string iconName
        property color fill
        // The background's opacity while disabled.
        property real disabledOpacity

        readonly property color ink: enabled ? "white" : Material.hintTextColor

        width: (row.width - 12) / 2
        height: row.height
        topInset: 0
        bottomInset: 0
        padding: 12

        background: Rectangle {
            radius: 4
            color: button.fill
            opacity: button.enabled ? 1.0 : button.disabledOpacity
        }
        contentItem: Item {
            implicitWidth: content.implicitWidth
            implicitHeight: content.implicitHeight
            Row {
                id: content
                anchors.centerIn: parent
                spacing: 8
                MaterialIcon {
                    name: button.iconName
                    size: 18
                    color: button.ink
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    text: button.text
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: button.ink
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    FilledButton {
        id: startButton
        objectName: "startTypingButton"
        x: 0
        text: row.home.isTyping ? "Typing..." : "Start Typing"
        iconName: row.home.isTyping ? "hourglass_empty" : "play_arrow"
        fill: row.green
        disabledOpacity: 0.6
        // Enabled even with an empty editor: the run decides, silently.
        enabled: !row.home.isTyping
        onClicked: row.home.startTyping()
    }

    FilledButton {
        id: stopButton
        objectName: "stopButton"
        x: row.width - width
        text: "Stop"
        iconName: "stop"
        fill: row.red
        disabledOpacity: 0.3
        enabled: row.home.isTyping
        onClicked: row.home._stopTyping()
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The card that sets typingSpeed: a slider over the twenty factors 0.5 to
// 10.0, with the factor and its category word beside it.
Rectangle {
    id: card
    required property var home

    readonly property color blue: Material.color(Material.Blue)

    // "1.0×": one decimal, then the multiplication sign.
    function speedText(speed) {
        return speed.toFixed(1) + "\u00d7"
    }

    // The first test that holds gives the word, so a boundary value belongs
    // to the slower category. The slider delivers exact multiples of 0.5.
    function speedCategory(speed) {
        if (speed <= 0.5)
            return "Very Slow"
        if (speed <= 1.0)
            return "Normal"
        if (speed <= 2.0)
            return "Fast"
        if (speed <= 4.0)
            return "Very Fast"
        if (speed <= 7.0)
            return "Ultra Fast"
        return "Maximum Speed"
    }

    color: Material.dialogColor
    radius: 4
    border.width: 1
    border.color: Material.dividerColor
    implicitHeight: content.implicitHeight + 2 * 16

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        RowLayout {
            spacing: 8
            MaterialIcon {
                name: "speed"
                color: card.Material.foreground
            }
            Label {
                text: "Typing Speed"
                font.pixelSize: 22
                font.bold: true
            }
        }

        RowLayout {
            spacing: 8
            MaterialIcon {
                name: "keyboard"
                color: card.Material.foreground
            }

            Slider {
                id: slider
                objectName: "speedSlider"
                Layout.fillWidth: true
                from: 0.5
                to: 10
                // 19 divisions. Qt rounds every value it delivers to a whole
                // number of steps from `from`, so all twenty are exact.
                stepSize: 0.5
                snapMode: Slider.SnapAlways
                value: card.home.typingSpeed
                Material.accent: card.blue // the active track and the thumb

                onMoved: card.home.typingSpeed = value

                // Material 2 has no value label on its slider.
                ToolTip {
                    objectName: "speedBubble"
                    parent: slider.handle
                    visible: slider.pressed
                    text: card.speedText(slider.value)
                }
            }

            ColumnLayout {
                Layout.preferredWidth: 120
                Layout.minimumWidth: 120
                Layout.maximumWidth: 120
                spacing: 0
                Label {
                    objectName: "speedText"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: card.speedText(card.home.typingSpeed)
                    font.pixelSize: 16
                    font.bold: true
                    color: card.blue
                }
                Label {
                    objectName: "speedCategory"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: card.speedCategory(card.home.typingSpeed)
                    font.pixelSize: 12
                }
            }
        }
    }
}

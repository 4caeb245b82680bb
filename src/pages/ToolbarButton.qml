import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// _buildToolbarButton: a flat text button, an 18-pixel icon before its label.
// Open and Clear are made from it; it has no tooltip.
Button {
    id: button
    property string iconName
    // No tooltip: kept as a property so the absence can be checked.
    readonly property string tip: ""

    flat: true
    focusPolicy: Qt.TabFocus
    leftPadding: 12
    rightPadding: 12

    contentItem: Row {
        spacing: 8
        MaterialIcon {
            name: button.iconName
            size: 18
            color: button.Material.accentColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            text: button.text
            font.pixelSize: 14
            font.weight: Font.Medium
            color: button.Material.accentColor
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
